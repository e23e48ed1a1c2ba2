/*
 * Fills a mixed-content tile from one LintContent and opens that item's target on a tap.
 * SetContent runs Init_ itself, stores the item and sets the picture address; the click handler
 * later reads the same stored item. The new mark is worked out when the content is set, so opening
 * the page does not change it until SetContent runs again.
 */
#include "app/screens/MoreFoodMixedContentItem.h"

#include "app/screens/ElementPaths.h"
#include "app/screens/NewIndicationManager.h"
#include "app/screens/Pictures.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ScreenPartners.h"
#include "engine/scene/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ovf {

namespace {
// A recipe's own mark first; pages are new when created after their list and they were last seen.
bool IsNew(const LintContent& content) {
    // The recipe's flag is optional, and a missing one counts as not new.
    if (content.recipe) return content.is_new.value_or(false);
    return NewIndicationManager::Instance()->IsNew(content);
}
}  // namespace

void MoreFoodMixedContentItem::Init_() {
    if (initialized_) return;
    engine::Element& root = element();
    InitPicture_(FindComponent<engine::Image>(root, "TopPanel/PageImage"));
    contentTitle_ = FindComponent<engine::Text>(root, "HeaderTextPro");
    playButton_ = root.Find("TopPanel/PlayButton");
    newIndicator_ = root.Find("TopPanel/NewIndicator");
    initialized_ = true;
}

void MoreFoodMixedContentItem::SetContent(Ref<LintContent> content) {
    Init_();
    content_ = std::move(content);
    // Set before the null check, so a tile given no item doesn't keep the picture address of its
    // former one.
    SetPictureUrl_(content_ ? pictures::ImageUrl(content_->image) : std::string());
    if (!content_) return;
    if (auto* title = contentTitle_.get()) title->text(content_->title);
    // The play mark looks at the video alone: an item with both a recipe and a video shows the
    // mark, yet a tap opens the recipe.
    SetActive(playButton_.get(), content_->video.has_value());
    SetActive(newIndicator_.get(), IsNew(*content_));
}

void MoreFoodMixedContentItem::HandleHideAnimationCompleted() { ReleasePicture(); }

void MoreFoodMixedContentItem::HandleMoreFoodMixedContentItemClicked() {
    ScreenNavigation::LogButton("MoreFoodMixedContentItem");
    if (!content_) return;
    const LintContent& item = *content_;
    // The first value the item has decides: recipe, video, article, web address, baker.
    if (item.recipe) {
        ScreenNavigation::OpenRecipe(*item.recipe);
    } else if (item.video) {
        ScreenNavigation::OpenPage(*item.video, Page::TYPE_VIDEO);
    } else if (item.article) {
        ScreenNavigation::OpenPage(*item.article, Page::TYPE_ARTICLE);
    } else if (!item.external_url.empty()) {
        ScreenPartners::Current().ShowWebPage(item.external_url);
    } else if (item.candidate) {
        // A baker has no page of its own here; the tap becomes a recipe search limited to that
        // baker, with the item's title passed along.
        auto request = std::make_shared<RequestSearch>();
        request->candidate = *item.candidate;
        ScreenNavigation::OpenSearchResults(std::move(request), item.title);
    }
}

}  // namespace ovf
