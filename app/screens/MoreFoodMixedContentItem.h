#pragma once

#include <memory>
#include <string>

#include "app/backend/records/Records.h"
#include "app/screens/FeedTile.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ovf {

// One tile of a mixed-content row: a recipe, a video or article page, a web page or a baker's
// recipes. Its picture, title, play mark and new mark; a tap opens what the item names first.
class MoreFoodMixedContentItem : public FeedTile {
  public:
    void Init_();
    void SetContent(Ref<LintContent> content);
    void HandleHideAnimationCompleted();

    void HandleMoreFoodMixedContentItemClicked();

    const Ref<LintContent>& content() const { return content_; }
    engine::Element* newIndicator() const { return newIndicator_.get(); }
    engine::Image* contentImage() const { return pictureImage(); }

  private:
    engine::Handle<engine::Text> contentTitle_;
    engine::Handle<engine::Element> playButton_;
    engine::Handle<engine::Element> newIndicator_;
    Ref<LintContent> content_;
    bool initialized_ = false;
};

}  // namespace ovf
