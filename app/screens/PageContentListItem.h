#pragma once

#include <vector>

#include "app/backend/records/Records.h"
#include "app/screens/BasicRecipeItem.h"
#include "app/screens/PageBlocks.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace ovf {

class CallToActionButtonItem;

// The content blocks of a page in their order: text, picture, video, recipe card and call-to-action
// button; on the home feed it holds the feed's call-to-action buttons. The first rule that fits a
// block decides its kind, so a block with text and a picture shows as text. On a page's details view
// a first text block that only repeats the page's description is left out (the card above shows it),
// and the recipe cards and buttons sit inset from the full-width pictures.
class PageContentListItem : public engine::Component {
  public:
    static constexpr const char* PAGE_TEXT_ITEM = "UI/Page/PageTextItem";
    static constexpr const char* PAGE_IMAGE_ITEM = "UI/Page/PageImageItem";
    static constexpr const char* PAGE_VIDEO_ITEM = "UI/Page/PageVideoItem";
    static constexpr const char* BASIC_RECIPE_ITEM = "UI/_General/BasicRecipeItem";
    static constexpr const char* CALL_TO_ACTION_BUTTON_ITEM = "UI/_General/CallToActionButtonItem";
    static constexpr const char* BLOCK_INSET = "UI/Page/PageBlockInset";

    void Init() {}
    void PrepareForShow() {}
    void SetContent(const List<Ref<PageContent>>& contentList);
    void Show();
    void Hide();
    void HandleHideAnimationCompleted();
    // Stops and resets every playing video block but the one given.
    void StopVideosOtherThan(const engine::Component* starting);

    // Set in the layout: recipe cards and buttons inside an inset holder.
    bool insetBlocks = false;

    std::size_t buttonCount() const { return callToActionButtonItems_.size(); }
    const std::vector<engine::Handle<PageTextItem>>& pageTextItems() const { return pageTextItems_; }
    const std::vector<engine::Handle<PageImageItem>>& pageImageItems() const { return pageImageItems_; }
    const std::vector<engine::Handle<PageVideoItem>>& pageVideoItems() const { return pageVideoItems_; }
    const std::vector<engine::Handle<BasicRecipeItem>>& basicRecipeItems() const { return basicRecipeItems_; }
    const std::vector<engine::Handle<CallToActionButtonItem>>& callToActionButtonItems() const { return callToActionButtonItems_; }

  private:
    template <class T>
    T* AddBlock_(const char* templatePath, std::vector<engine::Handle<T>>& list, bool inset);
    bool RepeatsDescription_(std::size_t index, const PageContent& block) const;

    std::vector<engine::Handle<PageTextItem>> pageTextItems_;
    std::vector<engine::Handle<PageImageItem>> pageImageItems_;
    std::vector<engine::Handle<PageVideoItem>> pageVideoItems_;
    std::vector<engine::Handle<BasicRecipeItem>> basicRecipeItems_;
    std::vector<engine::Handle<CallToActionButtonItem>> callToActionButtonItems_;
    std::vector<engine::Handle<engine::Element>> insets_;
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
