#pragma once

#include <memory>
#include <string>

#include "app/backend/records/Records.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ovf {

// One tile of a mixed-content row: a recipe, a video or article page, a web page or a baker's
// recipes. Its picture, title, play mark and new mark; a tap opens what the item names first.
class MoreFoodMixedContentItem : public engine::Component {
  public:
    void Init_();
    void SetContent(Ref<LintContent> content);
    void Show();
    void HandleHideAnimationCompleted();

    void HandleMoreFoodMixedContentItemClicked();
    void HandleImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite);

    // Authored in the template.
    std::shared_ptr<engine::Sprite> defaultSprite;

    const Ref<LintContent>& content() const { return content_; }
    engine::Element* newIndicator() const { return newIndicator_.get(); }
    engine::Image* contentImage() const { return contentImage_.get(); }

  private:
    engine::Handle<engine::Image> contentImage_;
    engine::Handle<engine::Text> contentTitle_;
    engine::Handle<engine::Element> playButton_;
    engine::Handle<engine::Element> newIndicator_;
    Ref<LintContent> content_;
    std::string imageUrl_;
    bool initialized_ = false;
};

}  // namespace ovf
