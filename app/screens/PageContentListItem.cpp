/*
 * Turns a page's content records into block instances taken from the resource pool, and gives them
 * back when the page has gone. SetContent picks one template per record, attaches the instance in
 * record order and files it in a list for its kind; showing, hiding and releasing then walk those
 * lists. Filling appends to the lists, so a release has to come between two fills or the earlier
 * blocks stay. The call-to-action buttons also live here: a tap is logged, tracked and then sent
 * on to the page or web page its record names.
 */
#include "app/screens/PageContentListItem.h"

#include "app/backend/www/WWWManager.h"
#include "app/core/ResourcesManager.h"
#include "app/device/AnalyticsManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/PageDetailsView.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ScreenPartners.h"
#include "app/ui/View.h"

namespace ovf {

namespace {

// The method's class is deduced apart from the item type, so a list of PageVideoItem can be walked
// with a method that PagePictureBlock declares. Handles whose item is gone are skipped.
template <class T, class C>
void ForEach(const std::vector<engine::Handle<T>>& list, void (C::*call)()) {
    for (const auto& handle : list)
        if (T* item = handle.get()) (item->*call)();
}

// Hands the instances back and empties the list, so whatever the blocks still have to do must be
// done before this call.
template <class T>
void Release(std::vector<engine::Handle<T>>& list) {
    for (const auto& handle : list)
        if (T* item = handle.get()) ResourcesManager::Instance()->RemoveResourceInstance(&item->element(), false);
    list.clear();
}

}  // namespace

// Returns null when the template gives no instance or lacks the wanted component; in the second
// case the instance goes straight back to the pool. The list gets the block only after it has been
// attached.
template <class T>
T* PageContentListItem::AddBlock_(const char* templatePath, std::vector<engine::Handle<T>>& list, bool inset) {
    ResourcesManager& resources = *ResourcesManager::Instance();
    engine::Element* instance = resources.GetResourceInstance(templatePath);
    T* block = instance ? instance->GetComponent<T>() : nullptr;
    if (block == nullptr) {
        if (instance) resources.RemoveResourceInstance(instance, false);
        return nullptr;
    }
    engine::Element* parent = &element();
    // Both the kind of block and the layout must ask for an inset. If no holder can be had, the
    // block is attached directly to this element instead of being dropped.
    if (inset && insetBlocks)
        if (engine::Element* holder = resources.GetResourceInstance(BLOCK_INSET)) {
            holder->SetParent(parent);
            // Holders are kept in a list of their own because the block lists don't know them, and
            // they have to be given back as well.
            insets_.emplace_back(holder);
            parent = holder;
        }
    instance->SetParent(parent);
    list.emplace_back(block);
    return block;
}

// Compares the raw text exactly, before any markup is processed. With the description "Fresh
// soup", a first block "Fresh soup" is left out together with its title, while the same text at
// index 1 stays. Outside a details view nothing is left out.
bool PageContentListItem::RepeatsDescription_(std::size_t index, const PageContent& block) const {
    if (index != 0 || GetComponentInParent<PageDetailsView>() == nullptr) return false;
    const Ref<Page>& page = WWWManager::Instance()->currentPage();
    return page && block.text == page->description;
}

void PageContentListItem::SetContent(const List<Ref<PageContent>>& contentList) {
    if (!contentList) return;
    for (std::size_t i = 0; i < contentList->size(); ++i) {
        const Ref<PageContent>& entry = (*contentList)[i];
        if (!entry) continue;
        const PageContent& block = *entry;
        // The chain is decided by the record alone: when a text template can't be made, the record
        // is skipped and its picture isn't tried in its place.
        if (!block.text.empty()) {
            if (RepeatsDescription_(i, block)) continue;
            if (auto* text = AddBlock_(PAGE_TEXT_ITEM, pageTextItems_, false)) {
                text->PrepareForShow();
                text->SetContent(block.title, block.text);
            }
        } else if (block.image) {
            if (auto* picture = AddBlock_(PAGE_IMAGE_ITEM, pageImageItems_, false)) {
                picture->PrepareForShow();
                picture->SetContent(block.image);
            }
        } else if (!block.video_url.empty() || !block.interactive_video_id.empty()) {
            // A block with only an interactive video shows as a video block too: it can play it.
            if (auto* video = AddBlock_(PAGE_VIDEO_ITEM, pageVideoItems_, false)) {
                video->PrepareForShow();
                video->SetContent(block.video_url, block.interactive_video_id, block.video_image);
            }
        } else if (block.recipe) {
            if (auto* card = AddBlock_(BASIC_RECIPE_ITEM, basicRecipeItems_, true)) {
                card->PrepareForShow();
                card->SetContent(block.recipe, false, false);
            }
        } else if (block.call_to_action) {
            if (auto* button = AddBlock_(CALL_TO_ACTION_BUTTON_ITEM, callToActionButtonItems_, true)) {
                button->PrepareForShow();
                button->SetContent(block.call_to_action);
            }
        }
    }
}

// Text blocks and buttons aren't visited, as they have nothing to load here. The others are sized
// after Show, once their picture has been asked for.
void PageContentListItem::Show() {
    for (const auto& handle : pageImageItems_)
        if (PageImageItem* picture = handle.get()) {
            picture->Show();
            picture->SetSizes();
        }
    for (const auto& handle : pageVideoItems_)
        if (PageVideoItem* video = handle.get()) {
            video->Show();
            video->SetSizes();
        }
    for (const auto& handle : basicRecipeItems_)
        if (BasicRecipeItem* card = handle.get()) {
            card->Show();
            card->SetSizes();
        }
}

void PageContentListItem::Hide() {
    ForEach(pageTextItems_, &PageTextItem::Hide);
    ForEach(pageImageItems_, &PagePictureBlock::Hide);
    ForEach(pageVideoItems_, &PagePictureBlock::Hide);
    ForEach(basicRecipeItems_, &BasicRecipeItem::Hide);
    ForEach(callToActionButtonItems_, &CallToActionButtonItem::Hide);
}

void PageContentListItem::HandleHideAnimationCompleted() {
    Release(pageTextItems_);
    // Blocks clean up while the lists still hold them: this is where pictures and video blocks
    // stop listening and drop their sprites. After Release the lists are empty and these calls
    // would reach nothing.
    ForEach(pageImageItems_, &PagePictureBlock::HandleHideAnimationCompleted);
    ForEach(pageVideoItems_, &PagePictureBlock::HandleHideAnimationCompleted);
    ForEach(basicRecipeItems_, &BasicRecipeItem::HandleHideAnimationCompleted);
    ForEach(callToActionButtonItems_, &CallToActionButtonItem::HandleHideAnimationCompleted);
    Release(pageImageItems_);
    Release(pageVideoItems_);
    Release(basicRecipeItems_);
    Release(callToActionButtonItems_);
    // Holders go last, after the cards and buttons inside them have been handed back.
    for (const auto& handle : insets_)
        if (engine::Element* holder = handle.get()) ResourcesManager::Instance()->RemoveResourceInstance(holder, false);
    insets_.clear();
}

void PageContentListItem::StopVideosOtherThan(const engine::Component* starting) {
    for (const auto& handle : pageVideoItems_)
        if (PageVideoItem* video = handle.get(); video && video != starting && video->videoPlaying()) {
            video->StopVideo_();
            video->SetSizes();
        }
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
    // Only a button of the external type can have opened a web page, so the others leave the web
    // page alone.
    if (callToAction_ && callToAction_->button_type == "external") ScreenPartners::Current().CleanupWebPage();
}

void CallToActionButtonItem::HandleCallToActionButtonClicked() {
    ScreenNavigation::LogButton("CallToActionButton");
    if (!callToAction_) return;
    const CallToAction& action = *callToAction_;
    const std::string view = ScreenNavigation::CurrentViewName();
    // The tracked chapter follows the view the button was tapped in; on any view but these three
    // it is empty.
    const char* chapter = view == View::MAIN_MENU_VIEW         ? "home"
                          : view == View::ARTICLE_DETAILS_VIEW ? "artikelen"
                          : view == View::VIDEO_DETAILS_VIEW   ? "videos"
                                                               : "";
    // Tracked before the target is looked at, so a tap counts even when it opens nothing.
    AnalyticsManager::TrackClick(chapter, "", "", action.button_title);
    // The type and its record must both be there: a "recipe" button without a recipe falls through
    // every case and opens nothing.
    if (action.button_type == "recipe" && action.button_recipe) {
        ScreenNavigation::OpenRecipe(*action.button_recipe);
    } else if (action.button_type == "article_page" && action.button_article_page) {
        ScreenNavigation::OpenPage(*action.button_article_page, Page::TYPE_ARTICLE);
    } else if (action.button_type == "external" && !action.button_external.empty()) {
        ScreenPartners::Current().ShowWebPage(action.button_external);
    } else if (action.button_type == "video_page" && action.button_video_page) {
        ScreenNavigation::OpenPage(*action.button_video_page, Page::TYPE_VIDEO);
    }
}

}  // namespace ovf
