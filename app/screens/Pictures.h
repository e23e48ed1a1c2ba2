#pragma once

#include <memory>
#include <string>

#include "app/backend/records/Records.h"
#include "app/backend/www/WWWManager.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace ovf {

// The pictures of cards and tiles. Each picture sits in an image whose aspect-ratio fitter envelopes
// the frame around it, so the picture fills the frame at its own proportions and the frame's mask
// crops what lies outside. Every picture the content client delivers goes to every listener; each
// one keeps only the answer for its own address.
namespace pictures {

// The sprite of the feed's picture frames until a picture arrives.
std::shared_ptr<engine::Sprite> PlaceholderSprite();

// The address of a recipe's first picture, or empty when it has none to ask for.
std::string FirstImageUrl(const Recipe& recipe);
std::string ImageUrl(const Ref<ImageData>& image);

// Puts the sprite into the image and gives the image's fitter the sprite's width over height.
void Show(engine::Image* image, std::shared_ptr<engine::Sprite> sprite);

// A picture the content client announced: when it is the one at `url` (not empty), it goes into the
// image as Show puts it; pictures of other addresses are left alone. Whether it was taken.
bool TakeIfOwn(engine::Image* image, const std::string& url, const std::string& id, std::shared_ptr<engine::Sprite> sprite);

template <class T>
using PictureHandler = void (T::*)(const std::string&, const std::shared_ptr<engine::Sprite>&);

// Listens for pictures, once however often asked.
template <class T>
void Listen(T* receiver, PictureHandler<T> handler) {
    WWWManager& www = *WWWManager::Instance();
    www.OnImageReceived.Remove(receiver, handler);
    www.OnImageReceived.Add(receiver, handler);
}

// Listens for pictures and asks the content client for this one, through its file cache and with the
// content API's authentication; a readable picture keeps its pixels, whole, for encoding (sharing).
template <class T>
void Request(T* receiver, PictureHandler<T> handler, const std::string& url, bool readable = false) {
    Listen(receiver, handler);
    WWWManager::Instance()->GetImage(url, readable, true);
}

// The same for a picture that only draws, shown in `image`: it is decoded no larger than it is
// drawn there.
template <class T>
void Request(T* receiver, PictureHandler<T> handler, const std::string& url, engine::Image* image) {
    Listen(receiver, handler);
    WWWManager::Instance()->GetImageShownIn(url, true, image);
}

template <class T>
void StopListening(T* receiver, PictureHandler<T> handler) {
    if (WWWManager::Exists()) WWWManager::Instance()->OnImageReceived.Remove(receiver, handler);
}

}  // namespace pictures
}  // namespace ovf
