#include "app/screens/PageBasicsItem.h"

#include "app/core/ResourcesManager.h"
#include "app/core/TextProcessingUtil.h"
#include "app/device/AnalyticsManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/Pictures.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ScreenPartners.h"
#include "app/ui/View.h"
#include "engine/scene/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ovf {

void PageBasicsItem::Init_() {
    if (initialized_) return;
    engine::Element& root = element();
    pageImage_ = FindComponent<engine::Image>(root, "TopPanel/PageImage");
    playIcon_ = root.Find("TopPanel/PlayButton");
    title_ = FindComponent<engine::Text>(root, "BottomPanel/HeaderText");
    description_ = FindComponent<engine::Text>(root, "BottomPanel/DescriptionTextPro");
    if (!defaultSprite) defaultSprite = pictures::PlaceholderSprite();
    initialized_ = true;
}

void PageBasicsItem::PrepareForShow() { Init_(); }

void PageBasicsItem::SetContent(Ref<Page> pageIn, bool /*videoIsPlayable*/, bool /*useNewIndicator*/, bool /*addMoreIndicator*/) {
    Init_();
    page_ = std::move(pageIn);
    if (!page_) return;
    imageUrl_ = pictures::ImageUrl(page_->image);
    if (engine::Text* title = title_.get()) title->text(page_->title);
    if (engine::Text* description = description_.get()) description->text(TextProcessingUtil::ProcessText(page_->description));
    SetActive(playIcon_.get(), page_->type == Page::TYPE_VIDEO);
}

void PageBasicsItem::Show() {
    if (!imageUrl_.empty()) pictures::Request(this, &PageBasicsItem::HandleImageReceived_, imageUrl_);
}

void PageBasicsItem::HandleImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite) {
    if (id == imageUrl_ && !imageUrl_.empty()) pictures::Show(pageImage_.get(), sprite);
}

void PageBasicsItem::Hide() { pictures::StopListening(this, &PageBasicsItem::HandleImageReceived_); }

void PageBasicsItem::HandleHideAnimationCompleted() { pictures::Show(pageImage_.get(), defaultSprite); }

void PageBasicsItem::HandlePageBasicsItemClicked() {
    ScreenNavigation::LogButton("PageBasicsItem");
    if (page_) ScreenNavigation::OpenPage(page_->uid, page_->type);
}

void PageContentListItem::SetContent(const List<Ref<PageContent>>& content) {
    if (!content) return;
    for (const auto& block : *content) {
        if (!block || !block->call_to_action) continue;
        engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance(CALL_TO_ACTION_BUTTON_ITEM);
        auto* button = instance ? instance->GetComponent<CallToActionButtonItem>() : nullptr;
        if (button == nullptr) continue;
        instance->SetParent(&element());
        button->PrepareForShow();
        button->SetContent(block->call_to_action);
        buttons_.emplace_back(instance);
    }
}

void PageContentListItem::Hide() {
    for (auto& handle : buttons_)
        if (engine::Element* e = handle.get())
            if (auto* button = e->GetComponent<CallToActionButtonItem>()) button->Hide();
}

void PageContentListItem::HandleHideAnimationCompleted() {
    for (auto& handle : buttons_)
        if (engine::Element* e = handle.get()) ResourcesManager::Instance()->RemoveResourceInstance(e, false);
    buttons_.clear();
}

void CallToActionButtonItem::Init_() {
    if (initialized_) return;
    text_ = FindComponent<engine::Text>(element(), "Text");
    initialized_ = true;
}

void CallToActionButtonItem::SetContent(Ref<CallToAction> callToActionIn) {
    Init_();
    callToAction_ = std::move(callToActionIn);
    if (engine::Text* text = text_.get()) text->text(callToAction_ ? callToAction_->button_title : std::string());
}

void CallToActionButtonItem::Hide() {
    if (callToAction_ && callToAction_->button_type == "external") ScreenPartners::Current().CleanupWebPage();
}

void CallToActionButtonItem::HandleCallToActionButtonClicked() {
    ScreenNavigation::LogButton("CallToActionButton");
    if (!callToAction_) return;
    const CallToAction& action = *callToAction_;
    const std::string view = ScreenNavigation::CurrentViewName();
    const char* chapter = view == View::MAIN_MENU_VIEW         ? "home"
                          : view == View::ARTICLE_DETAILS_VIEW ? "artikelen"
                          : view == View::VIDEO_DETAILS_VIEW   ? "videos"
                                                               : "";
    AnalyticsManager::TrackClick(chapter, "", "", action.button_title);
    if (action.button_type == "recipe" && action.button_recipe) {
        ScreenNavigation::OpenRecipe(*action.button_recipe);
    } else if (action.button_type == "article_page" && action.button_article_page) {
        ScreenNavigation::OpenPage(*action.button_article_page, Page::TYPE_ARTICLE);
    } else if (action.button_type == "video_page" && action.button_video_page) {
        ScreenNavigation::OpenPage(*action.button_video_page, Page::TYPE_VIDEO);
    } else if (action.button_type == "external" && !action.button_external.empty()) {
        ScreenPartners::Current().ShowWebPage(action.button_external);
    }
}

}  // namespace ovf
