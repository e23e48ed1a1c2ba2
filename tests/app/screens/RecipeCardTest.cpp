// The recipe card through the real scene: as the feed's highlighted recipe (its picture drawn, the
// heart, the sizes for the screen) and on the details view (share, play faces and what play does).
#include <gtest/gtest.h>

#include <cmath>

#include "app/backend/www/WWWManager.h"
#include "app/core/ResourcesManager.h"
#include "app/core/StringExtensions.h"
#include "app/personal/SavedRecipesManager.h"
#include "app/screens/BasicRecipeItem.h"
#include "app/screens/BasicRecipesListItem.h"
#include "app/screens/CardSizes.h"
#include "app/screens/Pictures.h"
#include "app/ui/CanvasFitter.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/io/HttpClient.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/SnapScroll.h"
#include "tests/app/screens/FeedTest.h"

namespace ovf::test {
namespace {

class RecipeCardTest : public FeedTest {
  protected:
    void StartWithHighlightedRecipe() {
        ChangeHome([](server::Json& home) { home.Erase("highlighted_page"); });
        StartAtFeed();
    }
    BasicRecipeItem& Card() { return *Feed()->highlightedRecipe(); }
    engine::Element& CardPart(const std::string& below) { return *Card().element().Find(below); }
    float TopPanelHeight() { return CardPart("TopPanel").GetComponent<engine::LayoutElement>()->preferredHeight(); }
    // A fresh card under the view that is current, prepared and filled as the details view does.
    BasicRecipeItem* CardOnCurrentView(Ref<Recipe> recipe, bool hasVideo) {
        engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance("UI/_General/BasicRecipeItem");
        instance->SetParent(&ViewsManager::Instance()->currentView()->element());
        auto* card = instance->GetComponent<BasicRecipeItem>();
        card->PrepareForShow();
        card->SetContent(std::move(recipe), hasVideo, false);
        card->Show();
        card->SetSizes();
        return card;
    }
};

TEST(RecipeCardSizes, TheTopPanelHeightRoundsHalvesToEvenAndSidewaysFitsTheViews) {
    // 1080 / (16/11) is 742.5 and 1080 / (16/9) is 607.5: the halves go to 742 and 608.
    EXPECT_EQ(BasicRecipeItem::TopPanelHeight(1080, false, false), 742);
    EXPECT_EQ(BasicRecipeItem::TopPanelHeight(1080, false, true), 608);
    EXPECT_EQ(BasicRecipeItem::TopPanelHeight(414, false, false), 285);
    EXPECT_EQ(BasicRecipeItem::TopPanelHeight(414, false, true), 233);
    // Upright the views' height plays no part.
    EXPECT_EQ(card_sizes::TopPanelHeight(414, false, false, 100), 285);
    // Sideways: 400 at most, 65 % of the views' height (298 between the compact bars: 193.7).
    EXPECT_EQ(BasicRecipeItem::TopPanelHeight(1280, true, false), 400);
    EXPECT_EQ(BasicRecipeItem::TopPanelHeight(1280, true, true), 400);
    EXPECT_EQ(card_sizes::TopPanelHeight(896, true, false, 298), 194);
    EXPECT_EQ(card_sizes::TopPanelHeight(896, true, true, 298), 194);
    EXPECT_EQ(card_sizes::TopPanelHeight(1280, true, false, 1000), 400);
    EXPECT_NEAR(BasicRecipeItem::LandscapeInset(1280), 284.44, 0.01);
    EXPECT_NEAR(card_sizes::LandscapeInset(896, 194), (896 - 194 * 16.0 / 9) / 2, 0.01);
    // A frame wider than the canvas is not inset outwards.
    EXPECT_EQ(card_sizes::LandscapeInset(600, 400), 0);
}

TEST_F(RecipeCardTest, TheHighlightedRecipeShowsItsPictureAndMarksWithoutShareOnTheFeed) {
    StartWithHighlightedRecipe();
    const Recipe& recipe = *WWWManager::Instance()->highlightedRecipe();
    ASSERT_TRUE(Card().element().activeSelf());
    EXPECT_EQ(Card().recipe().get(), &recipe);
    EXPECT_FALSE(CardPart("TopPanel/CenterPanel/ImageHolder/ShareButton").activeSelf());
    EXPECT_FALSE(CardPart("TopPanel/CenterPanel/ImageHolder/PlayButton").activeSelf());
    EXPECT_EQ(CardPart("TopPanel/CenterPanel/ImageHolder/NewIndicator").activeSelf(), recipe.is_new);
    EXPECT_EQ(CardPart("TopPanel/CenterPanel/ImageHolder/GlutenFreeIcon").activeSelf(), recipe.gluten_free);
    EXPECT_EQ(CardPart("TopPanel/CenterPanel/ImageHolder/DifficultyText").GetComponent<engine::Text>()->text(), "EXPERT");
    EXPECT_EQ(CardPart("BottomPanel/HeaderText").GetComponent<engine::Text>()->text(), recipe.name);
    EXPECT_TRUE(Card().GetComponent<engine::Button>()->interactable());
    // Portrait: the canvas is 414 wide, 414 / (16/11) = 284.6.
    EXPECT_EQ(TopPanelHeight(), 285);

    // The picture arrived and is drawn: its caramel corner, not the cream placeholder, is on screen.
    // Pictures for other addresses, which every card hears, leave it as it is.
    ASSERT_NE(Card().recipeImage()->sprite(), Card().defaultSprite);
    const auto picture = Card().recipeImage()->sprite();
    WWWManager::Instance()->OnImageReceived.Raise("http://127.0.0.1:1/elders.jpg", pictures::PlaceholderSprite());
    EXPECT_EQ(Card().recipeImage()->sprite(), picture);
    EXPECT_EQ(RequestsFor(pictures::FirstImageUrl(recipe).substr(pictures::FirstImageUrl(recipe).find("/qamapi"))), 1);
    const engine::Rect frame = CardPart("TopPanel/CenterPanel/ImageHolder").GetComponent<engine::RectTransform>()->worldRect();
    const engine::Bitmap pixel = app->renderer().ReadPixels(static_cast<int>(frame.xMax() - 12), static_cast<int>(frame.y + 90), 1, 1);
    ASSERT_EQ(pixel.rgba.size(), 4u);
    EXPECT_LT(pixel.rgba[2], 0xA0) << "blue " << int(pixel.rgba[2]);  // the placeholder's blue is 0xD3 and more
    Screenshot("card-01-highlighted-recipe");

    // A tap opens the recipe's details.
    Tap(std::string(FEED) + "/ScrollRect/ScrollContent/BasicRecipeItem");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW); }, 300));
    // The details view replaced the record handed over by the full recipe.
    EXPECT_EQ(WWWManager::Instance()->currentRecipe()->uid, recipe.uid);
    EXPECT_EQ(buttons.back(), "View.MainMenuView.RecipeItem");
}

// The heart of an unsaved recipe tells the tracker and saves it; of a saved one it only removes it.
TEST_F(RecipeCardTest, TheHeartSavesWithATrackerClickAndUnsavesWithout) {
    StartWithHighlightedRecipe();
    int raised = 0;
    Card().OnSaveButtonClicked.Add([&](BasicRecipeItem* card) { raised += card == &Card() ? 1 : 0; });
    const std::string heart = std::string(FEED) + "/ScrollRect/ScrollContent/BasicRecipeItem/TopPanel/CenterPanel/ImageHolder/SaveRecipeButton";
    auto face = [&] { return CardPart("TopPanel/CenterPanel/ImageHolder/SaveRecipeButton/Icon").GetComponent<engine::Image>()->sprite(); };
    EXPECT_EQ(face(), engine::Sprites::Find("icon:heart-outline"));

    Tap(heart);
    EXPECT_TRUE(SavedRecipesManager::Instance()->IsRecipeSaved(Card().recipeUid()));
    ASSERT_EQ(TrackClicks().size(), 1u);
    EXPECT_EQ(TrackClicks()[0].chapter1, StringExtensions::RemoveDiacritics(Card().recipe()->name));
    EXPECT_EQ(TrackClicks()[0].chapter2 + TrackClicks()[0].chapter3, "");
    EXPECT_EQ(TrackClicks()[0].page, "like_hartje");
    EXPECT_EQ(buttons.back(), "View.MainMenuView.SaveRecipeButton");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(face(), engine::Sprites::Find("icon:heart"));

    Tap(heart);
    EXPECT_FALSE(SavedRecipesManager::Instance()->IsRecipeSaved(Card().recipeUid()));
    EXPECT_EQ(TrackClicks().size(), 1u);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(face(), engine::Sprites::Find("icon:heart-outline"));
}

// Sideways the picture area takes at most 65 % of the views' height between the bars, centred at 16:9,
// so the feed's top card shows its picture and its title together; upright it follows the canvas width
// again. Both kinds of top card, on the tall and the short phone.
struct SidewaysCase {
    int screenHeight;
    bool recipe;  // the highlighted recipe, else the highlighted page
};

class SidewaysTopCardTest : public RecipeCardTest, public ::testing::WithParamInterface<SidewaysCase> {};

TEST_P(SidewaysTopCardTest, ThePictureAndTheTitleShowTogetherAndUprightComesBack) {
    appOptions.height = GetParam().screenHeight;
    if (GetParam().recipe) StartWithHighlightedRecipe();
    else StartAtFeed();
    engine::Element& card = GetParam().recipe ? Card().element() : Feed()->pageBasicsItem()->element();
    auto part = [&](const char* below) { return card.Find(below)->GetComponent<engine::RectTransform>(); };
    auto height = [&] { return card.Find("TopPanel")->GetComponent<engine::LayoutElement>()->preferredHeight(); };
    const float uprightHeight = height();
    engine::Driver driver(app->loop(), app->input(), &app->renderer());
    driver.Rotate();
    RunSeconds(0.5);

    const engine::Rect view = app->loop().scene().Find(std::string(FEED) + "/ScrollRect")->GetComponent<engine::RectTransform>()->worldRect();
    const engine::Rect picture = part("TopPanel")->worldRect();
    const engine::Rect title = part("BottomPanel/HeaderText")->worldRect();
    EXPECT_GE(picture.y, view.y);
    EXPECT_LE(picture.yMax(), view.yMax() + 0.5f);
    EXPECT_GE(title.y, view.y) << "the title is below the view";
    EXPECT_LE(title.yMax(), picture.y);
    EXPECT_LT(height(), 400);
    // The frame is 16:9 of that height, centred.
    auto* centre = part("TopPanel/CenterPanel");
    const float width = ViewsManager::Instance()->currentViewsCanvas()->canvasFitter()->canvasSize().x;
    EXPECT_NEAR(centre->offsetMin().x, (width - height() * 16 / 9) / 2, 0.01);
    EXPECT_NEAR(-centre->offsetMax().x, centre->offsetMin().x, 0.01);
    Screenshot(std::string("card-02-sideways-") + (GetParam().recipe ? "recipe-" : "page-") + std::to_string(GetParam().screenHeight));

    driver.Rotate();
    RunSeconds(0.5);
    EXPECT_EQ(height(), uprightHeight);
    EXPECT_EQ(centre->offsetMin().x, 0);
}

INSTANTIATE_TEST_SUITE_P(Cards, SidewaysTopCardTest,
                         ::testing::Values(SidewaysCase{896, true}, SidewaysCase{896, false}, SidewaysCase{736, true},
                                           SidewaysCase{736, false}),
                         [](const auto& info) {
                             return std::string(info.param.recipe ? "Recipe" : "Page") + std::to_string(info.param.screenHeight);
                         });

// On the details view the card is not a link, has its share button and its play button with the face
// of the recipe's video; play asks for a broadcast video's address first, else plays in the card.
TEST_F(RecipeCardTest, OnTheDetailsViewTheCardSharesAndPlaysInsteadOfOpening) {
    StartAtFeed();
    auto recipe = std::make_shared<Recipe>(*WWWManager::Instance()->highlightedRecipe());
    WWWManager::Instance()->currentRecipe(recipe);
    Open(View::RECIPE_DETAILS_VIEW);

    recipe->video = "bv-3003";
    BasicRecipeItem& card = *CardOnCurrentView(recipe, true);
    EXPECT_TRUE(card.element().Find("TopPanel/CenterPanel/ImageHolder/ShareButton")->activeSelf());
    EXPECT_FALSE(card.GetComponent<engine::Button>()->interactable());
    EXPECT_TRUE(card.element().Find("TopPanel/CenterPanel/ImageHolder/PlayButton/InteractiveVideoImage")->activeSelf());
    EXPECT_FALSE(card.element().Find("TopPanel/CenterPanel/ImageHolder/PlayButton/VideoImage")->activeSelf());
    card.HandleBasicRecipeItemClicked();
    RunSeconds(0.2);
    EXPECT_EQ(WWWManager::Instance()->currentRecipe()->uid, recipe->uid);
    EXPECT_TRUE(ViewIsShown(View::RECIPE_DETAILS_VIEW));

    // A broadcast video never plays in the card: only its player address is asked for.
    card.HandlePlayButtonClicked();
    EXPECT_FALSE(card.videoPlaying());
    RunFramesUntil([&] { return RequestsFor("/video/bv-3003/init") > 0; }, 120);
    EXPECT_EQ(RequestsFor("/video/bv-3003/init"), 1);
    EXPECT_TRUE(TrackClicks().empty());

    // Without it, an empty video_url makes the video interactive, whatever the face says.
    recipe->video.clear();
    recipe->interactive_video_id.clear();
    card.SetContent(recipe, true, false);
    EXPECT_TRUE(card.element().Find("TopPanel/CenterPanel/ImageHolder/PlayButton/VideoImage")->activeSelf());
    card.HandlePlayButtonClicked();
    ASSERT_EQ(TrackClicks().size(), 1u);
    EXPECT_EQ(TrackClicks()[0].page, "interactive_play");
    EXPECT_TRUE(card.videoPlaying());
    EXPECT_FALSE(card.element().Find("TopPanel/CenterPanel/ImageHolder")->activeSelf());
    EXPECT_EQ(card.element().Find("TopPanel")->GetComponent<engine::LayoutElement>()->preferredHeight(), 233);
    card.Hide();
    card.HandleHideAnimationCompleted();
    EXPECT_FALSE(card.videoPlaying());
    EXPECT_TRUE(card.element().Find("TopPanel/CenterPanel/ImageHolder")->activeSelf());

    // Sharing sends the recipe's address in the share text.
    card.Show();
    card.HandleShareRecipeButtonClicked();
    ASSERT_EQ(partners->shared.size(), 1u);
    EXPECT_NE(partners->shared[0].find(recipe->url), std::string::npos);
    EXPECT_EQ(partners->shared[0].rfind("Delen via ...|", 0), 0u);
    EXPECT_EQ(TrackClicks().back().page, "recept_delen");
    card.Hide();
    card.HandleHideAnimationCompleted();
}

// On the details view a recipe with several pictures shows them in the carousel with a dot each;
// showing the card again changes nothing but the page, which goes back to the first.
TEST_F(RecipeCardTest, ShowingAShownCardOnlyTakesTheCarouselBackToItsFirstPage) {
    StartAtFeed();
    auto recipe = WWWManager::Instance()->highlightedRecipe();
    ASSERT_GE(recipe->images->size(), 2u);
    WWWManager::Instance()->currentRecipe(recipe);
    Open(View::RECIPE_DETAILS_VIEW);
    engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance("UI/_General/BasicRecipeItem");
    instance->SetParent(&ViewsManager::Instance()->currentView()->element());
    auto& card = *instance->GetComponent<BasicRecipeItem>();
    card.PrepareForShow();
    card.SetContent(recipe, false, true);
    card.Show();
    card.SetSizes();
    RunFramesUntil([&] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
    RunSeconds(0.3);
    ASSERT_EQ(card.imageCount(), recipe->images->size());
    EXPECT_FALSE(card.recipeImage()->element().activeSelf());
    EXPECT_EQ(instance->Find("TopPanel/CenterPanel/ImageHolder/ImagesScrollRectControlsPanel/PaginationPanel")->childCount(),
              recipe->images->size());
    engine::SnapScroll& carousel = *card.imagesScrollSnap();
    EXPECT_EQ(carousel.pageCount(), static_cast<int>(recipe->images->size()));
    carousel.GoToPage(1, false);
    ASSERT_TRUE(carousel.notOnFirstPage());
    RunSeconds(0.1);
    Screenshot("card-03-carousel-second-page");

    const std::size_t clicks = TrackClicks().size();
    card.Show();
    EXPECT_EQ(carousel.currentPage(), 0);
    EXPECT_TRUE(card.shown());
    EXPECT_EQ(card.imageCount(), recipe->images->size());
    EXPECT_EQ(TrackClicks().size(), clicks);

    // With a video to play the card shows its first picture only.
    card.Hide();
    card.HandleHideAnimationCompleted();
    EXPECT_EQ(card.imageCount(), 0u);
    card.SetContent(recipe, true, true);
    EXPECT_FALSE(instance->Find("TopPanel/CenterPanel/ImageHolder/ImagesScrollRect")->activeSelf());
    EXPECT_TRUE(card.recipeImage()->element().activeSelf());
}

// A list of cards: each tinted by its place, the first two shown at once by the preload (one, when
// there is only one), and the scroll position kept from one showing to the next.
TEST_F(RecipeCardTest, AListOfCardsPreloadsTheFirstTwoOrFewer) {
    StartAtFeed();
    Open(View::SAVED_RECIPES_VIEW);
    auto make = [&] {
        engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance("UI/_General/BasicRecipesListItem");
        instance->SetParent(&ViewsManager::Instance()->currentView()->element());
        auto* list = instance->GetComponent<BasicRecipesListItem>();
        list->Init();
        list->PrepareForShow(true);
        return list;
    };
    const auto& rows = *WWWManager::Instance()->categorizedRecipes();
    auto one = std::make_shared<std::vector<Ref<Recipe>>>(rows[0]->recipes->begin(), rows[0]->recipes->begin() + 1);
    BasicRecipesListItem& single = *make();
    single.FillWithRecipes(one);
    single.PreloadItem();
    ASSERT_EQ(single.basicRecipeItems().size(), 1u);
    EXPECT_TRUE(single.basicRecipeItems()[0]->shown());

    BasicRecipesListItem& list = *make();
    list.FillWithRecipes(rows[1]->recipes);
    ASSERT_GE(list.basicRecipeItems().size(), 3u);
    list.PreloadItem();
    EXPECT_TRUE(list.basicRecipeItems()[0]->shown());
    EXPECT_TRUE(list.basicRecipeItems()[1]->shown());
    EXPECT_FALSE(list.basicRecipeItems()[2]->shown());
    // Filling again lists both sets, the colours starting over.
    list.FillWithRecipes(one);
    EXPECT_EQ(list.basicRecipeItems().size(), rows[1]->recipes->size() + 1);
    Screenshot("card-04-list");

    list.Hide();
    list.HandleHideAnimationCompleted();
    EXPECT_TRUE(list.basicRecipeItems().empty());
    EXPECT_EQ(list.scrollRectOcclusion()->itemCount(), 1u);  // the header stays
}

}  // namespace
}  // namespace ovf::test
