// The saved recipes view through the real scene against the content service: the cards of the saved
// recipes, the text shown when there are none, un-saving from a card, and the pages asked for while
// the viewer scrolls to the end.
#include <algorithm>
#include <string>
#include <vector>

#include "app/backend/www/WWWManager.h"
#include "app/personal/SavedRecipesManager.h"
#include "app/screens/SavedRecipesView.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/ScrollRect.h"
#include "tests/app/screens/FeedTest.h"

namespace ovf::test {
namespace {

// Scene path of the view, the prefix for the paths given to Tap; the other checks reach the view
// through Saved() instead.
constexpr const char* VIEW = "UIRoot/ViewsCanvasPortrait/ViewsContainer/SavedRecipesView";

// The helpers look the view up anew on each call and keep nothing between calls, so they work only
// once StartAtFeed has brought the scene up. The tests fix the saved recipes with SaveOnly before
// they open the view, so that what it shows on opening follows from that list.
class SavedRecipesViewTest : public FeedTest {
  protected:
    // The cast gives null when the view found is of another type, and the callers dereference the
    // result unchecked.
    SavedRecipesView* Saved() const {
        return dynamic_cast<SavedRecipesView*>(ViewsManager::Instance()->FindView(View::SAVED_RECIPES_VIEW));
    }
    // Counts the entries of the item list whether or not their elements are active, so a card
    // switched off while out of sight still counts.
    std::size_t Cards() const { return Saved()->basicRecipeListItem()->basicRecipeItems().size(); }
    // activeInHierarchy also needs every parent to be active, so a text that is switched on inside
    // a hidden view does not count as shown.
    bool NoResultsShown() const { return Saved()->noResultsText()->element().activeInHierarchy(); }
    // Uids of recipes the catalogue has, from the home feed's rows.
    std::vector<std::string> CatalogueUids(std::size_t count) const {
        std::vector<std::string> uids;
        // A recipe can stand in more than one row, so a uid already taken is passed over and the
        // first appearance sets the order. With too few different recipes the result is shorter
        // than count, which is why a caller that needs an exact number checks the size.
        for (const auto& row : *WWWManager::Instance()->categorizedRecipes())
            for (const auto& recipe : *row->recipes)
                if (uids.size() < count && std::find(uids.begin(), uids.end(), std::to_string(recipe->uid)) == uids.end())
                    uids.push_back(std::to_string(recipe->uid));
        return uids;
    }
    void ScrollToEnd() {
        engine::ScrollRect* scroll = Saved()->basicRecipeListItem()->GetComponent<engine::ScrollRect>();
        // Position 0 is the foot of the content and 1 its top. The short run after it gives the
        // view frames in which to notice the scroll and start a request.
        scroll->verticalNormalizedPosition(0);
        RunSeconds(0.05);
    }
};

TEST_F(SavedRecipesViewTest, WithNothingSavedTheNoResultsTextShowsWithoutARequest) {
    StartAtFeed();
    SaveOnly({});
    // Counted after the start, so that searches made while the feed loaded do not weigh in the
    // comparison below.
    const int searches = RequestsFor("/search");
    Open(View::SAVED_RECIPES_VIEW);
    EXPECT_TRUE(NoResultsShown());
    EXPECT_EQ(Cards(), 0u);
    EXPECT_EQ(RequestsFor("/search"), searches);
    EXPECT_EQ(TrackViewsOf("bewaarde_recepten"), 1);
    EXPECT_EQ(Saved()->noResultsText()->text(), "Je hebt nog geen bewaarde recepten.");
    Screenshot("saved-01-empty");
}

TEST_F(SavedRecipesViewTest, ListsTheSavedRecipesAsksTheNextPageNearTheEndAndStopsAfterAnEmptyOne) {
    StartAtFeed();
    const std::vector<std::string> uids = CatalogueUids(3);
    ASSERT_EQ(uids.size(), 3u);
    SaveOnly(uids);
    const int searches = RequestsFor("/search");
    Open(View::SAVED_RECIPES_VIEW);
    ASSERT_EQ(Cards(), 3u);
    EXPECT_FALSE(NoResultsShown());
    EXPECT_EQ(RequestsFor("/search"), searches + 1);
    // The cards keep the order in which the uids were saved.
    EXPECT_EQ(std::to_string(Saved()->basicRecipeListItem()->basicRecipeItems()[0]->recipe()->uid), uids[0]);
    Screenshot("saved-02-several");

    // Near the end: one request for the next page, which is empty; after it, none.
    ScrollToEnd();
    // This wait ends at once if no request is under way, so it relies on the frames ScrollToEnd
    // has already run; the request count below shows that one was really made.
    ASSERT_TRUE(RunFramesUntil([&] { return !Saved()->isRetrievingData(); }, 300));
    EXPECT_EQ(RequestsFor("/search"), searches + 2);
    EXPECT_FALSE(Saved()->hasMoreData());
    EXPECT_EQ(Cards(), 3u);
    // Back to the top first, so that the second ScrollToEnd is a real move and not a position the
    // list already has. The count then stays at searches + 2: one for opening, one for the empty
    // page.
    Saved()->basicRecipeListItem()->GetComponent<engine::ScrollRect>()->verticalNormalizedPosition(1);
    RunSeconds(0.05);
    ScrollToEnd();
    RunSeconds(0.2);
    EXPECT_EQ(RequestsFor("/search"), searches + 2);
}

// Turned sideways and back upright, the cards are laid out at the list's width again (the culling
// list held its layout once it had scrolled, so they kept the width they had).
TEST_F(SavedRecipesViewTest, TurningThePhoneLaysTheCardsOutAtTheListsWidth) {
    StartAtFeed();
    SaveOnly(CatalogueUids(3));
    Open(View::SAVED_RECIPES_VIEW);
    ASSERT_EQ(Cards(), 3u);
    RunSeconds(0.3);
    auto* list = Saved()->basicRecipeListItem()->GetComponent<engine::RectTransform>();
    const auto expectCardsAtListWidth = [&](const char* when) {
        for (const auto& handle : Saved()->basicRecipeListItem()->basicRecipeItems()) {
            BasicRecipeItem* card = handle.get();
            if (card == nullptr || !card->element().activeSelf()) continue;
            // A card is 32 narrower than the list: a list 400 wide wants cards of 368. The width
            // is read at each call, so the same check serves both orientations.
            EXPECT_NEAR(card->GetComponent<engine::RectTransform>()->rect().width, list->rect().width - 32, 0.5) << when;
        }
    };
    expectCardsAtListWidth("upright");
    const float upright = list->rect().width;

    engine::Driver driver(app->loop(), app->input(), &app->renderer());
    driver.Rotate();
    RunSeconds(0.3);
    // Without a list that really became wider, the sideways check would also pass on cards that
    // kept their upright width.
    ASSERT_GT(list->rect().width, upright);
    expectCardsAtListWidth("sideways");
    Screenshot("saved-04-sideways");
    driver.Rotate();
    RunSeconds(0.3);
    EXPECT_EQ(list->rect().width, upright);
    expectCardsAtListWidth("upright again");
}

TEST_F(SavedRecipesViewTest, UnsavingFromTheCardsTakesThemAwayAndTheLastLeavesTheNoResultsText) {
    StartAtFeed();
    SaveOnly(CatalogueUids(2));
    Open(View::SAVED_RECIPES_VIEW);
    ASSERT_EQ(Cards(), 2u);
    // One path serves both taps: the cards share the name BasicRecipeItem, so once the first is
    // gone the path leads to the one left.
    const std::string heart = std::string(VIEW) + "/BasicRecipesListItem/ScrollContent/BasicRecipeItem/TopPanel/CenterPanel/ImageHolder/SaveRecipeButton";
    Tap(heart);
    RunSeconds(0.1);
    EXPECT_EQ(Cards(), 1u);
    EXPECT_FALSE(NoResultsShown());
    EXPECT_EQ(SavedRecipesManager::Instance()->savedRecipes().size(), 1u);
    Tap(heart);
    RunSeconds(0.1);
    EXPECT_EQ(Cards(), 0u);
    EXPECT_TRUE(NoResultsShown());
    EXPECT_TRUE(SavedRecipesManager::Instance()->savedRecipes().empty());
}

// A card is as tall as its description (at least one line of it): cards of one line, none and several
// lines lie in the culling list 20 apart, their text ending 16 above the card's foot, and stay so after a
// scroll to the end and back, upright and sideways.
class SavedRecipeCardHeightsTest : public SavedRecipesViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SavedRecipeCardHeightsTest, CardsFollowTheirTextAndTheCulledListKeepsThemApart) {
    // The checks on lines below go by index: 0 is a single line, 1 is empty and 2 is the long
    // text, so a change of order here must be followed there.
    const std::vector<std::pair<int, std::string>> descriptions = {
        {1001, "Een regel."},
        {1002, ""},
        {1003, "Een lange beschrijving die over meer regels loopt: eerst de bodem, dan de vulling, dan het "
               "schuim, en tot slot het afbakken in een hete oven tot alles mooi goudbruin is geworden."},
        {1004, "Nog een regel."},
        {1005, "En de laatste."},
    };
    for (const auto& [uid, text] : descriptions)
        ChangeRecipe(uid, [text](server::Json& recipe) { recipe["short_description"] = server::Json(text); });
    StartAtFeed();
    std::vector<std::string> uids;
    for (const auto& entry : descriptions) uids.push_back(std::to_string(entry.first));
    SaveOnly(uids);
    engine::Driver driver(app->loop(), app->input(), &app->renderer());
    // Turned before the view opens, so the cards are filled at the sideways width from the start
    // instead of being laid out again.
    if (GetParam()) {
        driver.Rotate();
        RunSeconds(0.3);
    }
    Open(View::SAVED_RECIPES_VIEW);
    ASSERT_EQ(Cards(), descriptions.size());
    RunSeconds(0.3);

    const auto& cards = Saved()->basicRecipeListItem()->basicRecipeItems();
    auto rectOf = [](engine::Element& e) { return e.GetComponent<engine::RectTransform>()->worldRect(); };
    // Screen pixels per canvas unit.
    const float unit = rectOf(cards[0]->element()).width / cards[0]->element().GetComponent<engine::RectTransform>()->rect().width;
    std::vector<engine::Rect> before;
    std::vector<float> lines;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        engine::Element& card = cards[i]->element();
        // Ties card i to description i, on which the checks by index depend.
        ASSERT_EQ(std::to_string(cards[i]->recipe()->uid), uids[i]);
        engine::Element& description = *card.Find("BottomPanel/DescriptionTextPro");
        // One line is 22 high, the least a description takes: an empty text still wants 22, while
        // a text preferring 66 wants 66.
        const float wanted = std::max(22.0f, description.GetComponent<engine::Text>()->preferredHeight());
        EXPECT_NEAR(rectOf(description).height / unit, wanted, 0.5) << "card " << i;
        // y is the lower edge and yMax() the upper one, so this is the gap between the foot of the
        // text and the foot of the card.
        EXPECT_NEAR((rectOf(description).y - rectOf(card).y) / unit, 16, 0.5) << "card " << i;
        before.push_back(rectOf(card));
        lines.push_back(rectOf(description).height / unit / 22);
    }
    EXPECT_NEAR(lines[0], 1, 0.05);
    EXPECT_NEAR(lines[1], 1, 0.05) << "an empty description keeps one line";
    EXPECT_GE(lines[2], 2 - 0.05) << "the long one wraps";
    // Only the text may make the difference: at three lines the card is (3 - 1) * 22 = 44 taller
    // than the one with a single line.
    EXPECT_NEAR((before[2].height - before[0].height) / unit, (lines[2] - 1) * 22, 0.5) << "the card grows with its text";

    auto expectApart = [&](const char* when) {
        for (std::size_t i = 0; i + 1 < cards.size(); ++i) {
            // A pair with an inactive card is skipped, as the gap is checked only between cards
            // that are on show.
            if (!cards[i]->element().activeSelf() || !cards[i + 1]->element().activeSelf()) continue;
            EXPECT_NEAR((rectOf(cards[i]->element()).y - rectOf(cards[i + 1]->element()).yMax()) / unit, 20, 0.5)
                << when << ": cards " << i << " and " << i + 1;
        }
    };
    expectApart("filled");
    ScrollToEnd();
    RunSeconds(0.3);
    expectApart("at the end");
    Screenshot(std::string("saved-05-card-heights-") + (GetParam() ? "sideways" : "upright"));
    Saved()->basicRecipeListItem()->GetComponent<engine::ScrollRect>()->verticalNormalizedPosition(1);
    RunSeconds(0.3);
    expectApart("back at the top");
    for (std::size_t i = 1; i < cards.size(); ++i)
        if (cards[i]->element().activeSelf() && cards[0]->element().activeSelf()) {
            // Compares distances to the first card and not positions on the screen, so a small
            // shift of the whole content does not count as a changed layout.
            EXPECT_NEAR(rectOf(cards[i]->element()).y - rectOf(cards[0]->element()).y, before[i].y - before[0].y, 0.5) << "card " << i;
        }
}

// Bool() runs the test once with false and once with true, and the generator turns these into the
// name endings Upright and Sideways.
INSTANTIATE_TEST_SUITE_P(Orientations, SavedRecipeCardHeightsTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Sideways" : "Upright"); });

}  // namespace
}  // namespace ovf::test
