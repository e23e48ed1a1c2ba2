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

// Listens for pictures (once, however often asked) and asks the content client for this one,
// through its file cache and with the content API's authentication; a readable picture keeps its
// pixels for encoding (sharing).
template <class T>
void Request(T* receiver, void (T::*handler)(const std::string&, const std::shared_ptr<engine::Sprite>&),
             const std::string& url, bool readable = false) {
    WWWManager& www = *WWWManager::Instance();
    www.OnImageReceived.Remove(receiver, handler);
    www.OnImageReceived.Add(receiver, handler);
    www.GetImage(url, readable, true);
}

template <class T>
void StopListening(T* receiver, void (T::*handler)(const std::string&, const std::shared_ptr<engine::Sprite>&)) {
    if (WWWManager::Exists()) WWWManager::Instance()->OnImageReceived.Remove(receiver, handler);
}

}  // namespace pictures
}  // namespace ovf
