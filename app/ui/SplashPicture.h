#pragma once

#include <memory>

#include "engine/render/Sprite.h"

namespace ovf {

// The splash's picture, drawn by the app itself: a caramel pie with a crimped rim in a raspberry
// dish, a raspberry with a pistachio leaf on top and three curls of steam, on a transparent square
// of SPLASH_PICTURE_UNITS canvas units. Shapes are signed distances, so every edge is smooth at any
// density.
inline constexpr float SPLASH_PICTURE_UNITS = 128;
// `readable` keeps the pixels where code can read them (tests); the screen needs no such copy.
std::shared_ptr<engine::Sprite> DrawSplashPicture(float pixelsPerUnit = 3, bool readable = false);
// The same picture, painted on a worker thread: the sprite is there at once and its pixels by the time
// it is first drawn (the first frame waits for them if need be).
std::shared_ptr<engine::Sprite> DrawSplashPictureInBackground(float pixelsPerUnit = 3, bool readable = false);

// Registers it once under SPLASH_PICTURE_SPRITE for layout files, painted in the background, so that
// the start's main thread spends nothing on it.
inline constexpr const char* SPLASH_PICTURE_SPRITE = "app:splash-pie";
void RegisterSplashPicture();

}  // namespace ovf
