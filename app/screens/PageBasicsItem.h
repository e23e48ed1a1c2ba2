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

// The card of an article or video page: its picture, title and teaser; a tap opens the page's
// details. The page screens build the full card (playable videos, the new and more marks) on this
// interface; until then the home feed's highlighted page shows as this simple card.
class PageBasicsItem : public engine::Component {
  public:
    void Init_();
    void PrepareForShow();
    void SetContent(Ref<Page> pageIn, bool videoIsPlayable, bool useNewIndicator, bool addMoreIndicator);
    void Show();
    void SetSizes() {}
    void Hide();
    void HandleHideAnimationCompleted();

    void HandlePageBasicsItemClicked();
    void HandleImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite);

    // Authored in the template.
    std::shared_ptr<engine::Sprite> defaultSprite;

    const Ref<Page>& page() const { return page_; }

  private:
    engine::Handle<engine::Image> pageImage_;
    engine::Handle<engine::Text> title_;
    engine::Handle<engine::Text> description_;
    engine::Handle<engine::Element> playIcon_;
    Ref<Page> page_;
    std::string imageUrl_;
    bool initialized_ = false;
};

// The call-to-action buttons of the home feed, one per content block that has a button. The page
// screens' content list, which also shows text, picture, video and recipe blocks, builds on this
// interface.
class PageContentListItem : public engine::Component {
  public:
    static constexpr const char* CALL_TO_ACTION_BUTTON_ITEM = "UI/_General/CallToActionButtonItem";

    void Init() {}
    void PrepareForShow() {}
    void SetContent(const List<Ref<PageContent>>& content);
    void Show() {}
    void Hide();
    void HandleHideAnimationCompleted();

    std::size_t buttonCount() const { return buttons_.size(); }

  private:
    std::vector<engine::Handle<engine::Element>> buttons_;
};

// One call-to-action button: its title, and a tap that opens the recipe, article or video page, or
// web page it names.
class CallToActionButtonItem : public engine::Component {
  public:
    void Init_();
    void PrepareForShow() { Init_(); }
    void SetContent(Ref<CallToAction> callToActionIn);
    void Hide();
    void HandleHideAnimationCompleted() {}
    void HandleCallToActionButtonClicked();

    const Ref<CallToAction>& callToAction() const { return callToAction_; }

  private:
    engine::Handle<engine::Text> text_;
    Ref<CallToAction> callToAction_;
    bool initialized_ = false;
};

}  // namespace ovf
