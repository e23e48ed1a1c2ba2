// The shopping lists view through the real scene against the content service: one card open at once
// or all closed with alternating colours, the lines with their ticks (stored in tick order, struck
// through, kept over a restart), sharing a list as text, taking a recipe off after the question,
// recipes the service no longer knows, and a failed request.
#include <string>
#include <vector>

#include "app/backend/www/WWWManager.h"
#include "app/core/Settings.h"
#include "app/personal/ShoppingListManager.h"
#include "app/screens/ShoppingListsView.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "server/Faults.h"
#include "tests/app/screens/FeedTest.h"

namespace ovf::test {
namespace {

// Checks the shopping lists view from three sides: what its cards show, what Prefs holds under
// SavedRecipes and the CheckedIngredients keys, and what leaves the app as requests or shared
// text. A test first fixes the listed recipes with ListOnly and then opens the view, which builds
// a card for each recipe the service returns. Taps on lines and buttons change both the cards and
// the stored values, so the two are compared side by side. Card pointers hold only as long as
// their cards do and are fetched anew after a restart or a removal.
constexpr const char* LISTS = "UIRoot/ViewsCanvasPortrait/ViewsContainer/ShoppingListsView";
constexpr const char* POPUPS = "UIRoot/ViewsCanvasPortrait/PopupsUIRoot/";
// Cards share this name, so a path built with it leads to the first card in the list; the others
// are reached through Cards().
constexpr const char* CARD = "ScrollRect/ScrollContent/ShoppingListItem";
constexpr int BAKER_RECIPE = 1001;  // Appeltaart met kaneelkruim
constexpr int LONG_RECIPE = 1003;   // Citroenmeringuetaart
constexpr int BOOK_RECIPE = 1005;   // Kwarktaart zonder bodem: a heading and five lines

class ShoppingListsTest : public FeedTest {
  protected:
    ShoppingListsView& Lists() const { return *app->scene().Find(LISTS)->GetComponent<ShoppingListsView>(); }
    std::vector<ShoppingListItem*> Cards() const {
        std::vector<ShoppingListItem*> cards;
        // Handles whose card is gone are skipped, so the size of the result is the number of cards
        // that still exist.
        for (const auto& handle : Lists().shoppingListItems())
            if (handle.get()) cards.push_back(handle.get());
        return cards;
    }
    // The fallback tells a key that is absent from one holding an empty string. Both occur:
    // removing the last recipe leaves SavedRecipes empty but deletes the key with its ticks.
    static std::string Stored(const std::string& key) { return engine::Prefs::Instance().GetString(key, "<none>"); }
    void OpenLists() {
        Open(View::SHOPPING_LISTS_VIEW);
        // The cards depend on the service's answer, so the view being open is not enough to read
        // them.
        RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
        RunSeconds(0.1);
    }
    void Restart() {
        // Destroys the app, so every card or line pointer taken before this call is dead
        // afterwards. The stored values outlive it, which is what the checks after a restart rest
        // on.
        app.reset();
        server.Stop();
        StartAtFeed();
    }
    void TapPopupButton(const char* popup, const char* button) {
        // The button is tapped only once the popup has fully opened, and the helper returns only
        // after it has closed and the app has had a moment to act on the choice.
        ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
        Tap(std::string(POPUPS) + popup + "/ButtonsPanel/" + button);
        ASSERT_TRUE(RunFramesUntil([&] { return PopupsManager::Instance()->openPopupCount() == 0; }));
        RunSeconds(0.3);
    }
    // The line of the first card with that index in the recipe's split shopping list.
    static std::string LinePath(int index) {
        return std::string(LISTS) + "/" + CARD + "/BottomPanel/ContentPanel/ShoppingIngredientItem_" + std::to_string(index);
    }
};

TEST_F(ShoppingListsTest, AnEmptyListShowsTheNoResultsTextWithoutARequest) {
    StartAtFeed();
    ListOnly({});
    // Counted after the start, since requests made up to then may match the same path; only the
    // difference says whether the view asked for anything.
    const int searches = RequestsFor("/search");
    OpenLists();
    EXPECT_TRUE(Cards().empty());
    EXPECT_TRUE(Lists().noResultsText()->element().activeInHierarchy());
    EXPECT_EQ(Lists().noResultsText()->text(), "Je hebt op dit moment geen opgeslagen boodschappenlijstjes.");
    EXPECT_EQ(Lists().headerText()->text(), "BOODSCHAPPENLIJST");
    EXPECT_EQ(RequestsFor("/search"), searches);
    EXPECT_EQ(TrackViewsOf("boodschappenlijst"), 1);
    Screenshot("lists-01-empty");
}

TEST_F(ShoppingListsTest, OneRecipeOpensAtOnceItsTicksAreStoredInTickOrderStruckThroughAndKeptOverARestart) {
    StartAtFeed();
    ListOnly({BOOK_RECIPE});
    OpenLists();
    ASSERT_EQ(Cards().size(), 1u);
    ShoppingListItem& card = *Cards()[0];
    // A single card is open without a tap; with several, all start closed.
    EXPECT_TRUE(card.expanded());
    // More than 48 for each of the six lines, 288 in all, so a panel that had opened only partly
    // would fail.
    EXPECT_GT(card.bottomPanel()->preferredHeight(), 6 * 48.0f);
    ASSERT_EQ(card.shoppingIngredientItems().size(), 6u);
    EXPECT_EQ(card.shoppingIngredientItems()[1]->ingredient(), "- 1 kilo volle kwark");
    EXPECT_FALSE(Lists().noResultsText()->element().activeInHierarchy());

    // Ticked by a finger: lines 3 and then 0.
    Tap(LinePath(3));
    Tap(LinePath(0));
    RunSeconds(0.1);
    const std::string key = "CheckedIngredients_" + std::to_string(BOOK_RECIPE);
    // The indexes are joined by an underscore in the order of ticking, not sorted: 3 and then 0
    // gives "3_0". Unticking 3 below takes out just that index and leaves "0".
    EXPECT_EQ(Stored(key), "3_0");
    ShoppingIngredientItem& third = *card.shoppingIngredientItems()[3];
    EXPECT_TRUE(third.isChecked());
    // The line is struck through by markup within its text, which takes effect only while richText
    // is on. Unticking turns richText off again.
    EXPECT_EQ(third.ingredientText()->text(), "<s>- 150 gram suiker</s>");
    EXPECT_TRUE(third.ingredientText()->richText());
    EXPECT_FALSE(card.shoppingIngredientItems()[1]->isChecked());
    EXPECT_EQ(card.shoppingIngredientItems()[1]->ingredientText()->text(), "- 1 kilo volle kwark");
    Screenshot("lists-02-one-ticked");
    Tap(LinePath(3));
    RunSeconds(0.1);
    EXPECT_EQ(Stored(key), "0");
    EXPECT_FALSE(third.isChecked());
    EXPECT_FALSE(third.ingredientText()->richText());

    // From here on card and third refer to destroyed objects; the lines are read from fresh cards.
    Restart();
    EXPECT_EQ(Stored("SavedRecipes"), std::to_string(BOOK_RECIPE));
    OpenLists();
    ASSERT_EQ(Cards().size(), 1u);
    const auto& lines = Cards()[0]->shoppingIngredientItems();
    ASSERT_EQ(lines.size(), 6u);
    // Only index 0 was still ticked before the restart, so it alone may come back ticked.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]->isChecked(), i == 0) << i;
    EXPECT_EQ(Stored(key), "0");  // showing the ticks stores nothing
}

TEST_F(ShoppingListsTest, SeveralStartClosedInAlternatingColoursAndTheTopPanelOpensAndClosesACard) {
    StartAtFeed();
    ListOnly({BAKER_RECIPE, BOOK_RECIPE, LONG_RECIPE});
    OpenLists();
    const std::vector<ShoppingListItem*> cards = Cards();
    ASSERT_EQ(cards.size(), 3u);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_FALSE(cards[i]->expanded()) << i;
        EXPECT_EQ(cards[i]->bottomPanel()->preferredHeight(), 0) << i;
        // Even places take alternativePanelColor2 and odd ones alternativePanelColor: for three
        // cards that is 2, plain, 2. The later check that the two colours differ keeps this from
        // passing with one colour for all.
        const engine::Color expected = i % 2 == 0 ? cards[i]->alternativePanelColor2 : cards[i]->alternativePanelColor;
        EXPECT_EQ(cards[i]->panelImage()->color(), expected) << i;
    }
    EXPECT_NE(cards[0]->alternativePanelColor, cards[0]->alternativePanelColor2);
    EXPECT_EQ(cards[0]->recipe()->uid, BAKER_RECIPE);
    Screenshot("lists-03-several");

    const std::string top = std::string(LISTS) + "/" + CARD + "/TopPanel";
    Tap(top);
    RunSeconds(0.2);
    // The state changes as soon as the card is tapped, while the panel is still growing. Its
    // height is therefore read only after a further 0.6 seconds.
    EXPECT_TRUE(cards[0]->expanded());
    RunSeconds(0.6);
    const float open = cards[0]->bottomPanel()->preferredHeight();
    EXPECT_GT(open, 5 * 48.0f);
    EXPECT_TRUE(app->scene().Find(std::string(LISTS) + "/" + CARD + "/BottomPanel/ContentPanel")->activeSelf());
    // Once the card is fully open its content is active and the overlay is switched off.
    EXPECT_FALSE(app->scene().Find(std::string(LISTS) + "/" + CARD + "/BottomPanel/FadeOverlay")->activeSelf());
    Screenshot("lists-04-one-opened");
    Tap(top);
    RunSeconds(0.8);
    EXPECT_FALSE(cards[0]->expanded());
    EXPECT_EQ(cards[0]->bottomPanel()->preferredHeight(), 0);
}

// An open card follows its content's height when the phone turns (the lines wrap anew): one opened at
// once as much as one opened by a tap, which once kept the height measured upright and so clipped its
// buttons or left a gap below them.
TEST_F(ShoppingListsTest, AnOpenCardFollowsItsContentWhenThePhoneTurns) {
    StartAtFeed();
    // Covers both ways a card comes to be open: a list of one opens by itself, in a list of two
    // the first card has to be tapped.
    for (const std::vector<int>& listed : {std::vector<int>{BAKER_RECIPE}, std::vector<int>{BAKER_RECIPE, BOOK_RECIPE}}) {
        SCOPED_TRACE(listed.size());
        ListOnly(listed);
        OpenLists();
        ASSERT_EQ(Cards().size(), listed.size());
        ShoppingListItem& card = *Cards()[0];
        if (!card.expanded()) {
            Tap(std::string(LISTS) + "/" + CARD + "/TopPanel");
            RunSeconds(0.8);
        }
        ASSERT_TRUE(card.expanded());
        auto* content = app->scene().Find(std::string(LISTS) + "/" + CARD + "/BottomPanel/ContentPanel")->GetComponent<engine::RectTransform>();
        const float upright = content->size().y;
        // Equal, not merely close: the panel takes over the height of its content, and has to do
        // so again after each turn.
        EXPECT_EQ(card.bottomPanel()->preferredHeight(), upright);

        engine::Driver driver(app->loop(), app->input(), &app->renderer());
        driver.Rotate();
        RunSeconds(0.2);
        EXPECT_LT(content->size().y, upright);  // the first line no longer wraps
        EXPECT_EQ(card.bottomPanel()->preferredHeight(), content->size().y);
        if (listed.size() == 2) Screenshot("lists-05-opened-sideways");
        // The second Rotate turns the phone upright again, so both heights must return to the
        // value measured at first.
        driver.Rotate();
        RunSeconds(0.2);
        EXPECT_EQ(content->size().y, upright);
        EXPECT_EQ(card.bottomPanel()->preferredHeight(), upright);

        // Closing starts from the height it has now and ends at nothing.
        Tap(std::string(LISTS) + "/" + CARD + "/TopPanel");
        RunSeconds(0.8);
        EXPECT_FALSE(card.expanded());
        EXPECT_EQ(card.bottomPanel()->preferredHeight(), 0);
        // Leaves the view so that the next turn of the loop opens it again with the other list.
        Back(View::MAIN_MENU_VIEW);
    }
}

TEST_F(ShoppingListsTest, SharingSendsTheShownLinesAsTextAndRemovingAsksFirstTheLastCardLeavingTheNoResultsText) {
    // The recipe is changed before the app starts, so the app cannot have loaded the earlier name
    // or list.
    ChangeRecipe(BOOK_RECIPE, [](server::Json& recipe) {
        recipe["name"] = server::Json("Taart");
        // Split at its line ends this gives index 0 "a", 1 empty, 2 a blank and 3 "b". Two lines
        // are shown, and the second keeps index 3 for its path and its stored tick.
        recipe["shoppingList"] = server::Json("a\r\n\r\n \r\nb");
    });
    StartAtFeed();
    ListOnly({BOOK_RECIPE});
    OpenLists();
    ASSERT_EQ(Cards().size(), 1u);
    // Empty lines and a lone blank are not shown; the indexes stay those of the split text.
    const auto& lines = Cards()[0]->shoppingIngredientItems();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->ingredientIndex(), 0);
    EXPECT_EQ(lines[1]->ingredientIndex(), 3);
    Tap(LinePath(3));

    // The recorded entry holds the title and the text, parted by a bar. The text is the recipe's
    // name, an empty line, the shown lines each with a dash, another empty line and the address of
    // the app.
    Tap(std::string(LISTS) + "/" + CARD + "/BottomPanel/ContentPanel/ShareButtonPanel/ShareButton");
    ASSERT_EQ(partners->shared.size(), 1u);
    // Ticks are not part of the text.
    EXPECT_EQ(partners->shared[0], "Delen via ...|Taart\r\n\r\n- a\r\n- b\r\n\r\n" + Settings::SHARE_APP_URL());

    const std::string remove = std::string(LISTS) + "/" + CARD + "/BottomPanel/ContentPanel/ShareButtonPanel/RemoveButton";
    Tap(remove);
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    EXPECT_EQ(PopupHeader(), "VERWIJDEREN");
    EXPECT_EQ(PopupMessage(), "Weet je zeker dat je deze ingrediënten van je boodschappenlijstje wilt verwijderen?");
    EXPECT_EQ(PopupButtonText("CancelButton"), "ANNULEREN");
    EXPECT_EQ(PopupButtonText("ConfirmButton"), "BEVESTIGEN");
    TapPopupButton("ConfirmPopup", "CancelButton");
    EXPECT_EQ(Cards().size(), 1u);
    // Cancelling leaves the card as well as its tick, stored under the index of the split text.
    EXPECT_EQ(Stored("CheckedIngredients_" + std::to_string(BOOK_RECIPE)), "3");

    Tap(remove);
    TapPopupButton("ConfirmPopup", "ConfirmButton");
    EXPECT_TRUE(Cards().empty());
    EXPECT_TRUE(Lists().noResultsText()->element().activeInHierarchy());
    EXPECT_EQ(Stored("SavedRecipes"), "");
    EXPECT_EQ(Stored("CheckedIngredients_" + std::to_string(BOOK_RECIPE)), "<none>");
    EXPECT_FALSE(engine::Prefs::Instance().HasKey("CheckedIngredients_" + std::to_string(BOOK_RECIPE)));
}

TEST_F(ShoppingListsTest, RemovingACardRecoloursTheRestAndRecipesTheServiceNoLongerKnowsLeaveTheList) {
    StartAtFeed();
    ListOnly({BAKER_RECIPE, 987654, BOOK_RECIPE, LONG_RECIPE});
    // Gives the unknown recipe a tick, so that the test can see its ticks being deleted along with
    // its place in the list.
    ShoppingListManager::Instance()->AddCheckedIngredient(987654, 1);
    OpenLists();
    ASSERT_EQ(Cards().size(), 3u);
    // Opening the view writes the list back without 987654 and keeps the order of the others.
    EXPECT_EQ(Stored("SavedRecipes"), "1001_1005_1003");
    EXPECT_EQ(Stored("CheckedIngredients_987654"), "<none>");

    // With three cards all start closed, so the first one is opened to bring up its remove button,
    // which is then scrolled into view for the tap.
    Tap(std::string(LISTS) + "/" + CARD + "/TopPanel");
    RunSeconds(1);
    const std::string remove = std::string(LISTS) + "/" + CARD + "/BottomPanel/ContentPanel/ShareButtonPanel/RemoveButton";
    ScrollIntoView(remove);
    Tap(remove);
    TapPopupButton("ConfirmPopup", "ConfirmButton");
    // Fetched again, because the first card has been removed.
    const std::vector<ShoppingListItem*> cards = Cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->recipe()->uid, BOOK_RECIPE);
    // Each remaining card moves up one place and so swaps colour: the recipe from place 1 now has
    // the colour of place 0, and the one from place 2 that of place 1.
    EXPECT_EQ(cards[0]->panelImage()->color(), cards[0]->alternativePanelColor2);
    EXPECT_EQ(cards[1]->panelImage()->color(), cards[1]->alternativePanelColor);
    EXPECT_EQ(Stored("SavedRecipes"), "1005_1003");
}

TEST_F(ShoppingListsTest, AFailedRequestIsReportedAndLeadsBackToTheMainMenu) {
    StartAtFeed();
    ListOnly({BOOK_RECIPE});
    server::Fault fault;
    fault.kind = server::FaultKind::Http500;
    fault.pathPrefix = "/qamapi/ovf/1.0.0/search";
    server.Faults().Add(fault);
    ViewsManager::Instance()->SetBackViewForView(View::SHOPPING_LISTS_VIEW, CurrentViewName());
    ViewsManager::Instance()->ShowView(View::SHOPPING_LISTS_VIEW, true);
    // Waits for the popup and not for the view, since the view does not come on screen when its
    // request fails.
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 600));
    EXPECT_EQ(PopupHeader(), "HELAAS");
    EXPECT_NE(PopupMessage().find("Je gaat nu terug naar het hoofdscherm."), std::string::npos) << PopupMessage();
    EXPECT_FALSE(ViewIsShown(View::SHOPPING_LISTS_VIEW));
    TapPopupButton("AlertPopup", "CloseButton");
    // Closing the popup is what leads on to the main menu, and no card may have been built from
    // the failed answer.
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }, 600));
    EXPECT_TRUE(Cards().empty());
    // The list is left as it was: the service did not say which recipes it knows.
    EXPECT_EQ(Stored("SavedRecipes"), std::to_string(BOOK_RECIPE));
}

}  // namespace
}  // namespace ovf::test
