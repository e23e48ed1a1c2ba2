/*
 * Fills a row with a category's recipes and ends it with a button that opens a search for the
 * whole category. The category is kept after filling because the button's click needs its title
 * and uid. Tiles and picture watching begin with Show and end together when the hide completes.
 */
#include "app/screens/MoreFoodCategoryItem.h"

#include "app/core/LanguageTextIDs.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/MoreFoodRecipeItem.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ScreenTexts.h"
#include "engine/ui/Text.h"

namespace ovf {

void MoreFoodCategoryItem::Init_() {
    if (initialized_) return;
    InitRow_();
    moreInThisCategoryButton_ = element().Find("BottomPanel/ScrollContent/MoreInThisCategoryButton");
    if (engine::Element* button = moreInThisCategoryButton_.get()) {
        moreText_ = FindComponent<engine::Text>(*button, "TopPanel/MoreText");
        categoryText_ = FindComponent<engine::Text>(*button, "TopPanel/CategoryText");
    }
}

void MoreFoodCategoryItem::PrepareForShow() { Init_(); }

void MoreFoodCategoryItem::SetContent(Ref<CategorizedRecipe> categorizedRecipe, int itemIndex,
                                      bool displayMoreInThisCategoryButton) {
    Init_();
    if (!categorizedRecipe) return;
    category_ = categorizedRecipe->category;
    recipes_ = categorizedRecipe->recipes;
    // A record without a category still fills the row, under an empty title.
    const std::string title = category_ ? category_->title : std::string();
    const std::string upperTitle = ScreenTexts::Upper(title);
    if (engine::Text* header = headerText()) header->text(upperTitle);
    // The icon is looked up by the title as it came, not by the upper-case form shown in the
    // header.
    PlaceCategoryIcon_(title);
    AddTiles_(TILE_TEMPLATE, recipes_, moreFoodRecipeItems_);
    if (engine::Element* button = moreInThisCategoryButton_.get()) {
        // The tiles have just been added to the scroll content the button already sits in, so it
        // is moved behind them at each filling.
        button->SetAsLastSibling();
        if (auto* more = moreText_.get()) more->text(ScreenTexts::Get(LanguageTextIDs::MORE_IN_THIS_CATEGORY));
        if (auto* name = categoryText_.get()) name->text(upperTitle);
        SetActive(button, displayMoreInThisCategoryButton);
    }
    ChangeColor_(itemIndex);
}

void MoreFoodCategoryItem::Show() {
    for (const auto& handle : moreFoodRecipeItems_)
        if (MoreFoodRecipeItem* tile = handle.get()) tile->Show();
    WatchPictures_();
}

void MoreFoodCategoryItem::HandleHideAnimationCompleted() {
    // Watching ends first, so no picture update walks tiles that are being released.
    StopWatchingPictures_();
    ReleaseTiles_(moreFoodRecipeItems_);
}

void MoreFoodCategoryItem::HandleMoreInThisCategoryButtonClicked() {
    const std::string title = category_ ? category_->title : std::string();
    ScreenNavigation::LogButton("MoreInCategoryButton_" + title);
    // The last row holds the instructional-video recipes under uid 0: it searches for those videos,
    // never for a category 0.
    auto request = ScreenNavigation::CategorySearch(category_ ? category_->uid : Category::BAKE_VIDEOS_UID);
    engine::Text* header = headerText();
    // The results screen takes over the heading the row shows; without a header text the same
    // upper-case title is built again.
    ScreenNavigation::OpenSearchResults(std::move(request), header ? header->text() : ScreenTexts::Upper(title));
}

}  // namespace ovf
