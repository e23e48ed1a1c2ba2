// Rating a recipe on its details view's own card through the real scene against the content service
// (which gives the recipe the average a test asks for): the half stars of an average,
// the one rating per recipe on this device with its stored setting, the messages and their fade, a
// failed submission and its retry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/backend/www/WWWManager.h"
#include "app/screens/BasicRecipeItem.h"
#include "app/screens/RatingItem.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/RatingsManager.h"
#include "app/screens/ScreenNavigation.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "tests/app/screens/FeedTest.h"

namespace ovf::test {
namespace {

// The faces of the five stars: '*' filled, '+' half, '.' empty.
std::string Faces(const RatingItem& item) {
    std::string faces;
    for (int k = 1; k <= RatingItem::STARS; ++k) {
        auto* star = item.element().Find("StarsPanel/Star" + std::to_string(k) + "/Image")->GetComponent<engine::Image>();
        faces += star->sprite() == engine::Sprites::Find("icon:star")        ? '*'
                 : star->sprite() == engine::Sprites::Find("icon:star-half") ? '+'
                                                                             : '.';
    }
    return faces;
}

TEST(RatingStars, HalfStarsRoundHalvesToEvenWithinZeroToTen) {
    struct Case {
        float rating;
        int halves;
    };
    for (const Case c : {Case{0, 0}, Case{4.25f, 8}, Case{4.75f, 10}, Case{3.5f, 7}, Case{3.25f, 6}, Case{1.3f, 3},
                         Case{5.4f, 10}, Case{-1, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 0}})
        EXPECT_EQ(RatingItem::HalfStars(c.rating), c.halves) << c.rating;
}

class RatingTest : public FeedTest {
  protected:
    static constexpr const char* DETAILS = "UIRoot/ViewsCanvasPortrait/ViewsContainer/RecipeDetailsView/";

    static constexpr int RATED_RECIPE = 1024;  // the feed's highlighted recipe
    static constexpr const char* CARD_RATING = "ScrollRect/ScrollContent/BasicRecipeItem/BottomPanel/RatingItem";

    // Starts at the feed with the service giving the recipe this average, and opens its details: the
    // rating of the view's own card.
    RatingItem& RatingOnDetails(float rating) {
        ChangeRecipe(RATED_RECIPE, [rating](server::Json& record) { record.Set("rating", static_cast<double>(rating)); });
        // The settings store lives as long as the process; the service starts afresh for each test.
        engine::Prefs::Instance().DeleteKey("Rating_" + std::to_string(RATED_RECIPE));
        StartAtFeed();
        return OpenRatedRecipe();
    }
    RatingItem& OpenRatedRecipe() {
        ScreenNavigation::OpenRecipe(RATED_RECIPE);
        EXPECT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW); }, 600));
        RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
        RunSeconds(0.1);
        recipe = WWWManager::Instance()->currentRecipe();
        return *app->scene().Find(std::string(DETAILS) + CARD_RATING)->GetComponent<RatingItem>();
    }
    std::string Path(const std::string& below) const { return std::string(DETAILS) + CARD_RATING + "/" + below; }
    engine::Element& Part(const RatingItem& item, const char* below) const { return *item.element().Find(below); }
    engine::Text& Message(const RatingItem& item) const { return *Part(item, "MessageText").GetComponent<engine::Text>(); }
    int Stored() const { return engine::Prefs::Instance().GetInt("Rating_" + std::to_string(recipe->uid), 0); }
    bool Submitted(const RatingItem& item) const {
        return Part(item, "MessageText").activeSelf() && Message(item).text() == "beoordeling verzonden";
    }

    Ref<Recipe> recipe;
};

TEST_F(RatingTest, TheCardShowsTheAverageInHalfStarsAndTakesNoStarsOnTheFeed) {
    ChangeHome([](server::Json& home) { home.Erase("highlighted_page"); });
    StartAtFeed();
    RatingItem& rating = *FindComponent<RatingItem>(Feed()->highlightedRecipe()->element(), "BottomPanel/RatingItem");
    auto recipe = std::make_shared<Recipe>(*WWWManager::Instance()->highlightedRecipe());
    for (auto [value, faces] : {std::pair{0.0f, "....."}, std::pair{4.25f, "****."}, std::pair{4.75f, "*****"},
                                std::pair{3.5f, "***+."}}) {
        recipe->rating = value;
        rating.SetContent(recipe);
        EXPECT_EQ(Faces(rating), faces) << value;
        if (value == 0) Screenshot("20-card-unrated");
    }
    // On the feed a star passes the tap to the card and does nothing itself.
    rating.HandleStarButtonClicked(3);
    EXPECT_EQ(rating.selectedRating(), 0);
    EXPECT_FALSE(Part(rating, "SubmitButton").activeSelf());
    EXPECT_FALSE(Part(rating, "StarsPanel/Star1").GetComponent<engine::Image>()->raycastTarget());
    Screenshot("20-card-rated-3.5");
}

TEST_F(RatingTest, ARecipeIsRatedOnceAndASecondAttemptShowsTheMessageForThreeSecondsThenFades) {
    RatingItem& item = RatingOnDetails(4.25f);
    EXPECT_EQ(Faces(item), "****.");
    // The details view's own card takes stars too, however early the view filled it.
    RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
    for (RatingItem* rating : app->scene().Find(std::string(DETAILS).substr(0, std::string(DETAILS).size() - 1))
                                  ->GetComponentsInChildren<RatingItem>(true))
        EXPECT_TRUE(Part(*rating, "StarsPanel/Star1").GetComponent<engine::Image>()->raycastTarget());
    EXPECT_FALSE(Part(item, "SubmitButton").activeSelf());
    EXPECT_FALSE(Part(item, "MessageText").activeSelf());

    Tap(Path("StarsPanel/Star2"));
    EXPECT_EQ(item.selectedRating(), 2);
    EXPECT_EQ(Faces(item), "**...");
    ASSERT_TRUE(Part(item, "SubmitButton").activeSelf());
    EXPECT_EQ(Part(item, "SubmitButton/Text").GetComponent<engine::Text>()->text(), "verzenden");
    Screenshot("21-rating-chosen");

    Tap(Path("SubmitButton"));
    ASSERT_TRUE(RunFramesUntil([&] { return Submitted(item); }, 300));
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(RatingsManager::Instance()->GetLocalRating(recipe), 2);
    EXPECT_FALSE(Part(item, "SubmitButton").activeSelf());
    EXPECT_TRUE(ViewsManager::Instance()->currentViewsCanvas() != nullptr);
    // The card adopts the recipe the service answered with, whose average now holds the vote.
    const Ref<Recipe>& answered = WWWManager::Instance()->currentRecipe();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->uid, recipe->uid);
    EXPECT_FLOAT_EQ(answered->user_rating, 2);
    EXPECT_EQ(Faces(item).size(), 5u);
    EXPECT_EQ(RequestsFor("&rating=2"), 1);
    const auto& clicks = TrackClicks();
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.back().page, "waardering_mbv_sterren");
    EXPECT_EQ(buttons.back(), "View.RecipeDetailsView.SubmitRatingButton");
    Screenshot("22-rating-submitted");

    // The views take input again: a second star is refused with the message.
    RunSeconds(3.5);
    const std::string before = Faces(item);
    Tap(Path("StarsPanel/Star5"));
    EXPECT_EQ(buttons.back(), "View.RecipeDetailsView.RatingStarButton");
    EXPECT_EQ(Message(item).text(), "recept al beoordeeld");
    EXPECT_EQ(Faces(item), before);
    EXPECT_FALSE(Part(item, "SubmitButton").activeSelf());
    RunSeconds(2.9);
    EXPECT_FLOAT_EQ(Message(item).color().a, 1.0f);
    RunSeconds(0.3);
    EXPECT_GT(Message(item).color().a, 0.0f);
    EXPECT_LT(Message(item).color().a, 1.0f);
    RunSeconds(0.3);
    EXPECT_FALSE(Part(item, "MessageText").activeSelf());
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(RequestsFor("&rating=5"), 0);
}

TEST_F(RatingTest, AFailedSubmissionIsReportedStoresNothingAndCanBeTriedAgain) {
    server::Fault fault;
    fault.kind = server::FaultKind::Http500;
    fault.pathPrefix = "/qamapi/ovf/1.0.0/rating";
    fault.times = 1;
    serverOptions.faults.push_back(fault);
    RatingItem& item = RatingOnDetails(0);
    EXPECT_EQ(Faces(item), ".....");

    Tap(Path("StarsPanel/Star4"));
    Tap(Path("SubmitButton"));
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 300));
    EXPECT_EQ(PopupHeader(), "HELAAS");
    EXPECT_EQ(Stored(), 0);
    EXPECT_FALSE(Part(item, "MessageText").activeSelf());
    Tap("UIRoot/ViewsCanvasPortrait/PopupsUIRoot/AlertPopup/ButtonsPanel/CloseButton");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupsManager::Instance()->openPopupCount() == 0; }, 120));

    // The failure gate takes the viewer back to the feed; rated again from the details view, the
    // retry goes through.
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }, 300));
    EXPECT_EQ(Stored(), 0);
    RatingItem& again = OpenRatedRecipe();
    Tap(Path("StarsPanel/Star4"));
    Tap(Path("SubmitButton"));
    ASSERT_TRUE(RunFramesUntil([&] { return Submitted(again); }, 300));
    EXPECT_EQ(Stored(), 4);
    EXPECT_EQ(RequestsFor("&rating=4"), 2);
}

}  // namespace
}  // namespace ovf::test
