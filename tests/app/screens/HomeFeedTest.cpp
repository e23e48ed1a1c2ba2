// The home feed through the real scene against the content service: which blocks an answer shows,
// the rows and their colours, where tiles and buttons lead, the scroll positions kept or reset, and
// the reload after two minutes in the background.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/backend/www/WWWManager.h"
#include "app/screens/BasicRecipeItem.h"
#include "app/screens/FeedTile.h"
#include "app/screens/MixedContentItem.h"
#include "app/screens/MoreFoodCategoryItem.h"
#include "app/screens/MoreFoodItem.h"
#include "app/screens/MoreFoodMixedContentItem.h"
#include "app/screens/MoreFoodRecipeItem.h"
#include "app/screens/PageBasicsItem.h"
#include "app/screens/RowScroll.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/loop/Clock.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
#include "tests/app/screens/FeedTest.h"

namespace ovf::test {
namespace {

using server::Json;

class HomeFeedTest : public FeedTest {
  protected:
    MoreFoodItem& More() { return *Feed()->moreFoodItem(); }
    MoreFoodMixedContentItem& FirstMixedTile() { return *More().mixedContentItems().front()->mixedContentItems().front(); }
    bool Shown(const std::string& below) { return app->scene().Find(FeedPath(below))->activeSelf(); }

    // Every tile of the feed's rows.
    std::vector<FeedTile*> Tiles() {
        std::vector<FeedTile*> tiles;
        for (const auto& row : More().mixedContentItems())
            for (const auto& tile : row->mixedContentItems()) tiles.push_back(tile.get());
        for (const auto& row : More().moreFoodCategoryItems())
            for (const auto& tile : row->moreFoodRecipeItems()) tiles.push_back(tile.get());
        return tiles;
    }
    static bool HasPicture(const FeedTile& tile) { return tile.pictureImage()->sprite() != tile.defaultSprite; }
    // Frames until every picture asked for has come.
    bool AskedPicturesCome() {
        return RunFramesUntil(
            [&] {
                for (FeedTile* tile : Tiles())
                    if (tile->pictureAsked() && !HasPicture(*tile)) return false;
                return true;
            },
            600);
    }
    static engine::Rect PlaceOf(const engine::Component& c) { return c.GetComponent<engine::RectTransform>()->worldRect(); }
    engine::Rect Screen() { return PlaceOf(*Feed()->scrollRect()); }
    // Drags the feed (dy > 0 moves it up, towards its end) until the condition holds, each drag a
    // third of a second after the one before, while the feed still glides.
    bool DragFeedUntil(float dy, const std::function<bool()>& condition) {
        for (int drag = 0; drag < 40; ++drag) {
            if (condition()) return true;
            Drag(std::string(FEED) + "/ScrollRect", 0, dy);
            RunSeconds(1.0 / 3);
        }
        return condition();
    }
};

TEST_F(HomeFeedTest, APageWinsOverARecipeAndEveryBlockOfTheAnswerHasItsPlace) {
    StartAtFeed();
    WWWManager& www = *WWWManager::Instance();
    ASSERT_TRUE(www.highlightedPage() && www.highlightedRecipe());
    EXPECT_TRUE(Shown("PageBasicsItem"));
    EXPECT_FALSE(Shown("BasicRecipeItem"));
    EXPECT_EQ(Feed()->pageBasicsItem()->page(), www.highlightedPage());
    EXPECT_TRUE(Shown("PollItem"));
    EXPECT_TRUE(Feed()->hasPoll());
    EXPECT_TRUE(Shown("PageContentListItem"));
    EXPECT_EQ(Feed()->pageContentListItem()->buttonCount(), www.callToActionContent()->size());

    // A row for every lint and category with something in it, in the answer's order, the bake-video
    // row last.
    std::size_t lints = 0, categories = 0;
    for (const auto& lint : *www.mixedContentLints()) lints += lint->items->empty() ? 0 : 1;
    for (const auto& row : *www.categorizedRecipes()) categories += row->recipes->empty() ? 0 : 1;
    ASSERT_EQ(More().mixedContentItems().size(), lints);
    ASSERT_EQ(More().moreFoodCategoryItems().size(), categories);
    EXPECT_EQ(More().moreFoodCategoryItems().back()->category()->uid, Category::BAKE_VIDEOS_UID);
    EXPECT_EQ(More().moreFoodCategoryItems().front()->moreFoodRecipeItems().size(),
              www.categorizedRecipes()->front()->recipes->size());
    // The separator closes the block.
    engine::Element& block = More().element();
    EXPECT_EQ(block.GetChild(block.childCount() - 1)->name(), "SeparatorImage");
    EXPECT_EQ(TrackViewsOf("home"), 1);
    EXPECT_NE(std::find(trackerCalls->begin(), trackerCalls->end(),
                        "view|43||||home|[app]|[qam]|[ovenfeest]|[standalone]|[home]|[general]"),
              trackerCalls->end());
    Screenshot("feed-01-page-over-recipe");
}

TEST_F(HomeFeedTest, AnAnswerWithoutPageRecipePollOrCallToActionHidesThoseBlocksAndTheyTakeNoSpace) {
    ChangeHome(
        [](Json& home) {
            home.Erase("highlighted_page");
            home.Erase("highlighted_recipe");
            home.Erase("content");
        },
        false);
    StartAtFeed();
    for (const char* block : {"PageBasicsItem", "BasicRecipeItem", "PollItem", "PageContentListItem"})
        EXPECT_FALSE(Shown(block)) << block;
    EXPECT_FALSE(Feed()->hasPoll());
    // The rows start right under the content's top padding.
    auto* content = app->scene().Find(FeedPath(""))->GetComponent<engine::RectTransform>();
    auto* more = More().GetComponent<engine::RectTransform>();
    const float top = engine::RectTransform::ConvertPoint(*more, *content, {0, more->rect().yMax()}).y;
    EXPECT_NEAR(content->rect().yMax() - top, 16, 0.5);
    Screenshot("feed-02-rows-only");
}

TEST_F(HomeFeedTest, RowColoursRunOnFromTheMixedRowsIntoTheCategoryRowsAndAnEmptyPaletteKeepsTheColour) {
    ChangeHome([](Json& home) {
        Json lints = Json::MakeArray();
        lints.Push(home["lints"].Items().front());
        Json empty = Json::MakeObject();
        empty.Set("title", "Leeg");
        empty.Set("items", Json::MakeArray());
        lints.Push(std::move(empty));
        home.Set("lints", std::move(lints));
        auto& rows = home["categorized_recipes"].Items();
        rows.resize(3);
        home.Set("instructional_video_recipes", Json::MakeArray());
    });
    StartAtFeed();
    ASSERT_EQ(More().mixedContentItems().size(), 1u);
    ASSERT_EQ(More().moreFoodCategoryItems().size(), 3u);
    std::vector<FeedRow*> rows = {More().mixedContentItems()[0].get()};
    for (const auto& row : More().moreFoodCategoryItems()) rows.push_back(row.get());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& palette = rows[i]->panelColors;
        ASSERT_FALSE(palette.empty());
        EXPECT_EQ(rows[i]->panel()->color(), palette[i % palette.size()]) << "row " << i;
    }

    // A row whose palette is empty keeps the colour it has.
    MoreFoodCategoryItem& row = *More().moreFoodCategoryItems()[1];
    row.panelColors.clear();
    row.panel()->color(engine::Color::Bytes(1, 2, 3));
    row.SetContent(WWWManager::Instance()->categorizedRecipes()->front(), 7, true);
    EXPECT_EQ(row.panel()->color(), engine::Color::Bytes(1, 2, 3));
}

// Where a mixed tile leads is decided by the first value it has: recipe, video, article, web address,
// baker; with none of them a tap does nothing.
TEST_F(HomeFeedTest, AMixedTileOpensWhatItNamesFirst) {
    StartAtFeed();
    struct Case {
        std::optional<int32_t> recipe, video, article, candidate;
        std::string external, view, pageType;
        int32_t uid;
    };
    const Case cases[] = {
        {1001, 401, 301, 3, "https://www.ovenfeest.example/a", View::RECIPE_DETAILS_VIEW, "", 1001},
        {{}, 401, 301, {}, "", View::VIDEO_DETAILS_VIEW, "video", 401},
        {{}, {}, 301, 3, "https://www.ovenfeest.example/a", View::ARTICLE_DETAILS_VIEW, "article", 301},
        {{}, {}, {}, 3, "https://www.ovenfeest.example/a", View::MAIN_MENU_VIEW, "", 0},
        {{}, {}, {}, 3, "", View::SEARCH_RESULTS_VIEW, "", 3},
        {{}, {}, {}, {}, "", View::MAIN_MENU_VIEW, "", 0},
    };
    WWWManager& www = *WWWManager::Instance();
    ViewsManager& views = *ViewsManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view + " " + std::to_string(c.uid));
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }, 300));
        auto content = std::make_shared<LintContent>();
        content->title = "Bram";
        content->recipe = c.recipe;
        content->video = c.video;
        content->article = c.article;
        content->candidate = c.candidate;
        content->external_url = c.external;
        partners->webPages.clear();
        MoreFoodMixedContentItem& tile = FirstMixedTile();
        tile.SetContent(content);
        tile.HandleMoreFoodMixedContentItemClicked();
        EXPECT_EQ(buttons.back(), "View.MainMenuView.MoreFoodMixedContentItem");
        if (c.view == View::MAIN_MENU_VIEW) {
            RunSeconds(0.5);
            EXPECT_TRUE(ViewIsShown(View::MAIN_MENU_VIEW));
            EXPECT_EQ(partners->webPages, c.external.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.external});
            continue;
        }
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(c.view); }, 300));
        EXPECT_TRUE(partners->webPages.empty());
        EXPECT_EQ(views.GetBackViewForView(c.view), View::MAIN_MENU_VIEW);
        if (c.view == View::RECIPE_DETAILS_VIEW) {
            EXPECT_EQ(www.currentRecipe()->uid, c.uid);
        }
        if (!c.pageType.empty()) {
            EXPECT_EQ(www.currentPage()->uid, c.uid);
            EXPECT_EQ(www.currentPage()->type, c.pageType);
        }
        if (c.view == View::SEARCH_RESULTS_VIEW) {
            EXPECT_EQ(www.lastSearchRequest()->candidate, c.uid);
            EXPECT_EQ(www.lastSearchString(), "Bram");
        }
        Back(View::MAIN_MENU_VIEW);
    }
}

// A call-to-action button opens what its type names, and tells the tracker which button on the home
// feed it was.
TEST_F(HomeFeedTest, ACallToActionButtonOpensWhatItsTypeNames) {
    StartAtFeed();
    struct Case {
        const char* type;
        std::optional<int32_t> recipe, article, video;
        std::string external, view;
        int32_t uid;
    };
    const Case cases[] = {
        {"recipe", 1024, {}, {}, "", View::RECIPE_DETAILS_VIEW, 1024},
        {"article_page", {}, 303, {}, "", View::ARTICLE_DETAILS_VIEW, 303},
        {"video_page", 1024, {}, 405, "", View::VIDEO_DETAILS_VIEW, 405},
        {"external", {}, {}, {}, "https://www.ovenfeest.example/b", View::MAIN_MENU_VIEW, 0},
        {"external", {}, {}, {}, "", View::MAIN_MENU_VIEW, 0},
        {"poll", 1024, 303, 405, "https://www.ovenfeest.example/b", View::MAIN_MENU_VIEW, 0},
    };
    WWWManager& www = *WWWManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.external);
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }, 300));
        auto* button = app->scene().Find(FeedPath("PageContentListItem/CallToActionButtonItem"))->GetComponent<CallToActionButtonItem>();
        ASSERT_NE(button, nullptr);
        button->SetContent(std::make_shared<CallToAction>("Doe mee", c.type, c.external, c.recipe, c.article, c.video));
        partners->webPages.clear();
        const std::size_t clicks = TrackClicks().size();
        button->HandleCallToActionButtonClicked();
        EXPECT_EQ(buttons.back(), "View.MainMenuView.CallToActionButton");
        ASSERT_EQ(TrackClicks().size(), clicks + 1);
        EXPECT_EQ(TrackClicks().back().chapter1, "home");
        EXPECT_EQ(TrackClicks().back().page, "doe_mee");
        if (c.view == View::MAIN_MENU_VIEW) {
            RunSeconds(0.5);
            EXPECT_TRUE(ViewIsShown(View::MAIN_MENU_VIEW));
            const bool opens = std::string(c.type) == "external" && !c.external.empty();
            EXPECT_EQ(partners->webPages, opens ? std::vector<std::string>{c.external} : std::vector<std::string>{});
            continue;
        }
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(c.view); }, 300));
        if (c.view == View::RECIPE_DETAILS_VIEW) {
            EXPECT_EQ(www.currentRecipe()->uid, c.uid);
        } else {
            EXPECT_EQ(www.currentPage()->uid, c.uid);
        }
        Back(View::MAIN_MENU_VIEW);
    }
}

// A category row's more button searches its category; the bake-video row, uid 0, searches for the
// instructional videos instead of a category 0.
TEST_F(HomeFeedTest, TheMoreButtonSearchesTheCategoryAndTheBakeVideoRowSearchesInstructionalVideos) {
    StartAtFeed();
    WWWManager& www = *WWWManager::Instance();
    MoreFoodCategoryItem& first = *More().moreFoodCategoryItems().front();
    const std::string row = FeedPath("MoreFoodItem/MoreFoodCategoryItem");
    ScrollIntoView(row);
    first.SetNormalizedScrollPosition(1);
    RunSeconds(0.1);
    Tap(row + "/BottomPanel/ScrollContent/MoreInThisCategoryButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::SEARCH_RESULTS_VIEW); }, 300));
    EXPECT_EQ(buttons.back(), "View.MainMenuView.MoreInCategoryButton_Bakhacks");
    EXPECT_EQ(*www.lastSearchRequest()->categories, std::vector<int32_t>{1});
    EXPECT_FALSE(www.lastSearchRequest()->instructional_video);
    EXPECT_EQ(www.lastSearchString(), "BAKHACKS");
    Back(View::MAIN_MENU_VIEW);

    MoreFoodCategoryItem& videos = *More().moreFoodCategoryItems().back();
    ASSERT_EQ(videos.category()->uid, 0);
    EXPECT_TRUE(videos.moreInThisCategoryButton()->activeSelf());
    videos.HandleMoreInThisCategoryButtonClicked();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::SEARCH_RESULTS_VIEW); }, 300));
    EXPECT_TRUE(www.lastSearchRequest()->instructional_video);
    EXPECT_TRUE(www.lastSearchRequest()->categories->empty());
    EXPECT_EQ(www.lastSearchString(), "BAKVIDEOS");
}

// Back from a recipe's details the feed is where it was, up and down and along every row; after the
// settings it starts at the top and every row at its start.
TEST_F(HomeFeedTest, ScrollPositionsComeBackAfterDetailsAndStartAfreshAfterSettings) {
    StartAtFeed();
    const std::string row = FeedPath("MoreFoodItem/MoreFoodCategoryItem");
    ScrollIntoView(row);
    engine::ScrollRect& feed = *Feed()->scrollRect();
    // An upward drag on a row moves the feed, not the row.
    const float before = feed.verticalNormalizedPosition();
    Drag(row + "/BottomPanel", 0, 60);
    RunSeconds(1);
    EXPECT_LT(feed.verticalNormalizedPosition(), before);
    EXPECT_EQ(More().moreFoodCategoryItems().front()->normalizedScrollPosition(), 0);
    ScrollIntoView(row);
    Drag(row + "/BottomPanel", -170, 0);
    RunSeconds(1);
    const float vertical = feed.verticalNormalizedPosition();
    const float along = More().moreFoodCategoryItems().front()->normalizedScrollPosition();
    ASSERT_LT(vertical, 0.95f);
    ASSERT_GT(along, 0.05f);
    // The row came to rest with a tile's edge at its left padding.
    RowScroll& scroll = *More().moreFoodCategoryItems().front()->scrollRectNested();
    const float x = scroll.content()->anchoredPosition().x;
    EXPECT_NEAR(scroll.NearestRest(x), x, 0.5);
    Screenshot("feed-03-scrolled-and-swiped");

    const auto& tiles = More().moreFoodCategoryItems().front()->moreFoodRecipeItems();
    tiles[2]->HandleMoreFoodRecipeItemClicked();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW); }, 300));
    Back(View::MAIN_MENU_VIEW);
    EXPECT_NEAR(feed.verticalNormalizedPosition(), vertical, 0.002);
    EXPECT_NEAR(More().moreFoodCategoryItems().front()->normalizedScrollPosition(), along, 0.002);

    Tap("UIRoot/ViewsCanvasPortrait/TopBar/SettingsButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::SETTINGS_VIEW); }, 300));
    Back(View::MAIN_MENU_VIEW);
    EXPECT_NEAR(feed.verticalNormalizedPosition(), 1, 0.002);
    for (const auto& r : More().moreFoodCategoryItems()) EXPECT_NEAR(r->normalizedScrollPosition(), 0, 0.002);
    for (const auto& r : More().mixedContentItems()) EXPECT_NEAR(r->normalizedScrollPosition(), 0, 0.002);
}

// Two minutes in the background are allowed; a second more and the feed is shown anew with a fresh
// home answer.
TEST_F(HomeFeedTest, ComingBackAfterMoreThan120SecondsReloadsTheFeedAndExactly120DoesNot) {
    StartAtFeed();
    auto& clock = dynamic_cast<engine::ManualClock&>(app->loop().clock());
    auto away = [&](double seconds) {
        app->loop().SetApplicationPaused(true);
        clock.Advance(seconds);
        app->loop().SetApplicationPaused(false);
        RunSeconds(0.2);
    };
    const int homeRequests = RequestsFor("/home");
    away(120);
    EXPECT_EQ(TrackViewsOf("home"), 1);
    EXPECT_EQ(RequestsFor("/home"), homeRequests);
    EXPECT_TRUE(ViewIsShown(View::MAIN_MENU_VIEW));

    away(121);
    ASSERT_TRUE(RunFramesUntil([&] { return TrackViewsOf("home") == 2 && ViewIsShown(View::MAIN_MENU_VIEW); }, 300));
    EXPECT_EQ(RequestsFor("/home"), homeRequests + 1);
}

// On a screen of two pixels per point, every picture of the feed is decoded to cover its frame as
// drawn, in device pixels, and no larger than that needs: the tiles' 800 x 600 pictures come at 3/8
// (300 x 225 for a frame of 300 x 224), the page card's 960 x 540 one whole, as 7/8 of it would not
// be as high as its frame. The tiles on screen have theirs, and so do those near enough to have been
// asked for, out of sight beside or below the screen.
TEST_F(HomeFeedTest, ThePicturesComeAtTheSizeTheyAreDrawnAtTwoPixelsPerPoint) {
    appOptions.pixelsPerPoint = 2;
    StartAtFeed();
    RunSeconds(2);
    ASSERT_NE(Feed()->pageBasicsItem(), nullptr);
    const engine::Image* card = Feed()->pageBasicsItem()->image();
    ASSERT_TRUE(card && card->sprite() && card->sprite()->texture);
    auto frameOf = [](const engine::Image* image) {
        return image->element().parent()->GetComponent<engine::RectTransform>()->worldRect();
    };
    EXPECT_GT(frameOf(card).height, 540 * 7 / 8);
    EXPECT_EQ(card->sprite()->texture->width(), 960);
    EXPECT_EQ(card->sprite()->texture->height(), 540);

    ScrollIntoView(FeedPath("MoreFoodItem/MoreFoodCategoryItem"));
    ASSERT_TRUE(AskedPicturesCome());
    const engine::Rect screen = Feed()->scrollRect()->viewport()->worldRect();
    int onScreen = 0, offScreen = 0;
    for (const auto& row : More().moreFoodCategoryItems())
        for (const auto& tile : row->moreFoodRecipeItems()) {
            const engine::Image* image = tile->recipeImage();
            const engine::Rect frame = frameOf(image);
            const bool seen = !frame.Intersect(screen).empty();
            SCOPED_TRACE(row->category()->title + " " + tile->recipe()->name);
            if (seen) {
                ASSERT_NE(image->sprite(), tile->defaultSprite);
            }
            if (image->sprite() == tile->defaultSprite) continue;
            ++(seen ? onScreen : offScreen);
            const engine::Texture& picture = *image->sprite()->texture;
            EXPECT_GE(picture.width(), frame.width - 0.01f);
            EXPECT_GE(picture.height(), frame.height - 0.01f);
            EXPECT_LT(picture.width(), frame.width * 1.2f);
        }
    EXPECT_GE(onScreen, 4);
    EXPECT_GE(offScreen, 6);
    const engine::Image* tileImage = More().moreFoodCategoryItems().front()->moreFoodRecipeItems().front()->recipeImage();
    EXPECT_EQ(tileImage->sprite()->texture->width(), 300);
    EXPECT_EQ(tileImage->sprite()->texture->height(), 225);
}

// A tile's picture is asked for once the tile comes within a screen of view and let go once it is
// more than three screens away: at the top of the feed the last row has none; scrolled to it, it has
// them and the first rows, far above, have let theirs go; back at the top they have them again.
TEST_F(HomeFeedTest, PicturesComeForTilesNearTheScreenAndGoForThoseFarFromIt) {
    StartAtFeed();
    ASSERT_TRUE(AskedPicturesCome());
    MoreFoodCategoryItem& last = *More().moreFoodCategoryItems().back();
    MixedContentItem& first = *More().mixedContentItems().front();
    ASSERT_LT(PlaceOf(last).yMax(), Screen().yMin() - Screen().height);
    for (const auto& tile : last.moreFoodRecipeItems()) {
        EXPECT_FALSE(tile->pictureAsked());
        EXPECT_FALSE(HasPicture(*tile));
    }
    // Whatever was asked for lies within a screen of view.
    for (FeedTile* tile : Tiles())
        if (tile->pictureAsked()) {
            EXPECT_GT(PlaceOf(*tile).yMax(), Screen().yMin() - Screen().height);
        }

    auto onScreen = [&](const engine::Component& c) { return !PlaceOf(c).Intersect(Screen()).empty(); };
    ASSERT_TRUE(DragFeedUntil(400, [&] { return onScreen(last); }));
    ASSERT_TRUE(AskedPicturesCome());
    EXPECT_TRUE(HasPicture(*last.moreFoodRecipeItems().front()));
    ASSERT_GT(PlaceOf(first).yMin(), Screen().yMax() + 3 * Screen().height);
    for (const auto& tile : first.mixedContentItems()) {
        EXPECT_FALSE(tile->pictureAsked());
        EXPECT_FALSE(HasPicture(*tile));
    }
    int asked = 0;
    for (FeedTile* tile : Tiles()) asked += tile->pictureAsked() ? 1 : 0;
    EXPECT_LT(asked, static_cast<int>(Tiles().size()) / 2);

    ASSERT_TRUE(DragFeedUntil(-400, [&] { return onScreen(first); }));
    ASSERT_TRUE(AskedPicturesCome());
    EXPECT_TRUE(HasPicture(*first.mixedContentItems().front()));
    EXPECT_FALSE(last.moreFoodRecipeItems().front()->pictureAsked());
}

// Sideways the same: a tile more than a row's width beyond the row's end has no picture until the
// row is swiped to it.
TEST_F(HomeFeedTest, ATileFarAlongItsRowGetsItsPictureWhenTheRowIsSwipedToIt) {
    StartAtFeed();
    const std::string path = FeedPath("MoreFoodItem/MoreFoodCategoryItem");
    ScrollIntoView(path);
    ASSERT_TRUE(AskedPicturesCome());
    MoreFoodCategoryItem& row = *More().moreFoodCategoryItems().front();
    MoreFoodRecipeItem& far = *row.moreFoodRecipeItems().back();
    const engine::Rect view = PlaceOf(*row.scrollRectNested());
    ASSERT_GT(PlaceOf(far).xMin(), view.xMax() + view.width);
    EXPECT_TRUE(HasPicture(*row.moreFoodRecipeItems().front()));
    EXPECT_FALSE(far.pictureAsked());
    EXPECT_FALSE(HasPicture(far));

    for (int swipe = 0; swipe < 10 && PlaceOf(far).xMin() > view.xMax(); ++swipe) {
        Drag(path + "/BottomPanel", -300, 0);
        RunSeconds(RowScroll::SNAP_DURATION + 0.1);
    }
    ASSERT_LT(PlaceOf(far).xMin(), view.xMax());
    ASSERT_TRUE(AskedPicturesCome());
    EXPECT_TRUE(HasPicture(far));
}

// A picture that cannot be decoded leaves its tile's placeholder; it is asked for once, never again
// in a loop, and the other tiles get theirs.
TEST_F(HomeFeedTest, ATileWhosePictureFailsKeepsItsPlaceholderAndIsNotAskedAgain) {
    const std::string broken = "/qamapi/ovf/1.0.0/media/recipes/regenboogtaart.jpg";
    server::Fault fault;
    fault.kind = server::FaultKind::UndecodablePicture;
    fault.pathPrefix = broken;
    serverOptions.faults.push_back(fault);
    StartAtFeed();
    ScrollIntoView(FeedPath("MoreFoodItem/MixedContentItem"));
    MoreFoodMixedContentItem& tile = FirstMixedTile();
    MoreFoodMixedContentItem& next = *More().mixedContentItems().front()->mixedContentItems()[1];
    ASSERT_TRUE(RunFramesUntil([&] { return HasPicture(next); }, 600));
    RunSeconds(1);
    ASSERT_EQ(tile.content()->image->url.substr(tile.content()->image->url.size() - broken.size()), broken);
    EXPECT_EQ(tile.contentImage()->sprite(), tile.defaultSprite);
    EXPECT_EQ(RequestsFor(broken), 1);
}

// The feed's blocks sit 20 apart, and so do the call-to-action buttons among themselves; the poll's
// countdown ("Nog:" and its four boxes, 8 apart and alike) meets both margins of the feed. On the
// short and the tall phone, upright and sideways.
struct FeedSpacingCase {
    int screenHeight;
    bool sideways;
};

class FeedSpacingTest : public HomeFeedTest, public ::testing::WithParamInterface<FeedSpacingCase> {};

TEST_P(FeedSpacingTest, BlocksAndButtonsSitTwentyApartAndTheCountdownMeetsBothMargins) {
    appOptions.height = GetParam().screenHeight;
    StartAtFeed();
    if (GetParam().sideways) {
        engine::Driver driver(app->loop(), app->input(), &app->renderer());
        driver.Rotate();
        RunSeconds(0.5);
    }
    auto rectOf = [&](const std::string& below) { return app->scene().Find(FeedPath(below))->GetComponent<engine::RectTransform>()->worldRect(); };
    const engine::Rect content = app->scene().Find(FeedPath(""))->GetComponent<engine::RectTransform>()->worldRect();
    const float unit = content.width / app->scene().Find(FeedPath(""))->GetComponent<engine::RectTransform>()->rect().width;
    // The gap from the foot of one rectangle to the top of the next, in canvas units.
    auto gap = [&](const engine::Rect& upper, const engine::Rect& lower) { return (upper.y - lower.yMax()) / unit; };

    std::vector<std::string> blocks;
    for (const char* block : {"PageBasicsItem", "BasicRecipeItem", "PollItem", "PageContentListItem", "MoreFoodItem"})
        if (Shown(block)) blocks.emplace_back(block);
    ASSERT_GE(blocks.size(), 4u);
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
        EXPECT_NEAR(gap(rectOf(blocks[i]), rectOf(blocks[i + 1])), 20, 0.5) << blocks[i] << " / " << blocks[i + 1];

    const auto& buttons = app->scene().Find(FeedPath("PageContentListItem"))->children();
    std::vector<engine::Rect> shown;
    for (const auto& button : buttons)
        if (button->activeSelf()) shown.push_back(button->GetComponent<engine::RectTransform>()->worldRect());
    ASSERT_GE(shown.size(), 2u);
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) EXPECT_NEAR(gap(shown[i], shown[i + 1]), 20, 0.5) << "buttons " << i;

    const engine::Rect poll = rectOf("PollItem");
    const engine::Rect label = rectOf("PollItem/TimerPanel/TimeRemainingText");
    EXPECT_NEAR((label.x - poll.x) / unit, 0, 0.5) << "the left margin";
    const char* boxes[] = {"DaysPanel", "HoursPanel", "MinutesPanel", "SecondsPanel"};
    const engine::Rect last = rectOf(std::string("PollItem/TimerPanel/") + boxes[3]);
    EXPECT_NEAR((poll.xMax() - last.xMax()) / unit, 0, 0.5) << "the right margin";
    for (int i = 0; i < 3; ++i) {
        const engine::Rect a = rectOf(std::string("PollItem/TimerPanel/") + boxes[i]);
        const engine::Rect b = rectOf(std::string("PollItem/TimerPanel/") + boxes[i + 1]);
        EXPECT_NEAR((b.x - a.xMax()) / unit, 8, 0.5) << boxes[i];
        EXPECT_NEAR(a.width, b.width, 0.5) << boxes[i];
        EXPECT_GE(a.width / unit, 72 - 0.5) << boxes[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FeedSpacingTest,
                         ::testing::Values(FeedSpacingCase{736, false}, FeedSpacingCase{896, false}, FeedSpacingCase{896, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.screenHeight) + (info.param.sideways ? "Sideways" : "Upright");
                         });

}  // namespace
}  // namespace ovf::test
