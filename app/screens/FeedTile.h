#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

namespace ovf {

// What the tiles of the feed's rows share: a picture frame whose picture is asked for only when the
// row finds the tile near the screen, and let go again when the tile is far from it, so that a feed
// of a hundred tiles holds the pictures of the few around the screen rather than all of them.
class FeedTile : public engine::Component {
  public:
    // Authored in the template: shown until the picture arrives, and again once it is let go.
    std::shared_ptr<engine::Sprite> defaultSprite;

    // Asks the content client for the picture, at the size it is drawn at; once until it is let go.
    // Nothing without an address.
    void ShowPicture();
    // Puts the placeholder back and stops listening, which drops a picture still on its way; the
    // next ShowPicture asks again.
    void ReleasePicture();
    bool pictureAsked() const { return pictureAsked_; }
    engine::Image* pictureImage() const { return pictureImage_.get(); }
    const std::string& imageUrl() const { return imageUrl_; }

    void HandleImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite);

    void OnDestroy() override;

  protected:
    // The image the picture goes into, and the placeholder until then.
    void InitPicture_(engine::Image* image);
    // The picture of new content: a picture of the old content goes, and one that was asked for is
    // asked for at its new address at once, as the tile is still where it was.
    void SetPictureUrl_(std::string url);

  private:
    engine::Handle<engine::Image> pictureImage_;
    std::string imageUrl_;
    bool pictureAsked_ = false;
};

}  // namespace ovf
