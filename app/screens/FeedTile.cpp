/*
 * Keeps a tile to one outstanding picture request: the asked flag goes up before the request and
 * comes down on release, and an arriving picture is handed on with the tile's current address
 * beside its own id.
 */
#include "app/screens/FeedTile.h"

#include "app/screens/Pictures.h"

namespace ovf {

void FeedTile::InitPicture_(engine::Image* image) {
    pictureImage_ = image;
    if (!defaultSprite) defaultSprite = pictures::PlaceholderSprite();
}

void FeedTile::SetPictureUrl_(std::string url) {
    if (url == imageUrl_) return;
    const bool asked = pictureAsked_;
    // Must come before ShowPicture, which does nothing while the flag is still up.
    if (asked) ReleasePicture();
    imageUrl_ = std::move(url);
    if (asked) ShowPicture();
}

void FeedTile::ShowPicture() {
    if (pictureAsked_ || imageUrl_.empty()) return;
    pictureAsked_ = true;
    pictures::Request(this, &FeedTile::HandleImageReceived_, imageUrl_, pictureImage_.get());
}

void FeedTile::ReleasePicture() {
    if (!pictureAsked_) return;
    pictureAsked_ = false;
    pictures::StopListening(this, &FeedTile::HandleImageReceived_);
    pictures::Show(pictureImage_.get(), defaultSprite);
}

void FeedTile::HandleImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite) {
    pictures::TakeIfOwn(pictureImage_.get(), imageUrl_, id, sprite);
}

void FeedTile::OnDestroy() { pictures::StopListening(this, &FeedTile::HandleImageReceived_); }

}  // namespace ovf
