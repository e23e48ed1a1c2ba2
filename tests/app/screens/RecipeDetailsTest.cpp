// The recipe details view through the real scene against the content service: opened from the feed
// with only a uid, its blocks filled from the full recipe, book against baker, the anchor buttons, the
// shopping-list button with its confirmation, the display held awake, and a failed request.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/backend/www/WWWManager.h"
#include "app/personal/ShoppingListManager.h"
#include "app/personal/TimerItem.h"
#include "app/screens/DetailsPartners.h"
#include "app/screens/InstructionsItem.h"
#include "app/screens/MoreFoodCategoryItem.h"
#include "app/screens/MoreFoodRecipeItem.h"
#include "app/screens/RecipeDetailsView.h"
#include "app/screens/ReadingMeasure.h"
#include "app/screens/RecipeIngredientsListItem.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/StepDurations.h"
#include "app/screens/StepTimers.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/CanvasFitter.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/io/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScreenSaver.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/ScrollRect.h"
#include "tests/app/screens/FeedTest.h"

namespace ovf::test {
namespace {

constexpr const char* DETAILS = "UIRoot/ViewsCanvasPortrait/ViewsContainer/RecipeDetailsView";
constexpr const char* POPUPS = "UIRoot/ViewsCanvasPortrait/PopupsUIRoot/";
constexpr int LONG_RECIPE = 1003;   // Citroenmeringuetaart: the longest preparation of the catalogue
constexpr int BAKER_RECIPE = 1001;  // Appeltaart met kaneelkruim, by a baker of the programme
constexpr int BOOK_RECIPE = 1005;   // Kwarktaart zonder bodem, from a book

class RecipeDetailsTest : public FeedTest {
  protected:
    void SetUp() override {
        FeedTest::SetUp();
        engine::Platform::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        FeedTest::TearDown();
        engine::Platform::SetUrlOpener({});
        DetailsPartners::Install(nullptr);
    }

    // Opens the recipe as the feed's tiles do, with a record holding only its uid.
    void OpenRecipe(int uid) {
        ScreenNavigation::OpenRecipe(uid);
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW); }, 600));
        RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
        RunSeconds(0.1);
    }

    RecipeDetailsView& Details() { return *app->scene().Find(DETAILS)->GetComponent<RecipeDetailsView>(); }
    engine::Element& At(const std::string& below) { return *app->scene().Find(std::string(DETAILS) + "/" + below); }
    std::string Content(const std::string& below) { return std::string("ScrollRect/ScrollContent/") + below; }
    std::string TextAt(const std::string& below) { return At(below).GetComponent<engine::Text>()->text(); }
    std::string ShoppingButtonText() { return TextAt(Content("RecipeIngredientsListItem/AddToShoppingListButton/Text")); }
    // The chapter 1 and page of every page view the audience tracker got.
    std::vector<std::pair<std::string, std::string>> TrackedViews() const {
        std::vector<std::pair<std::string, std::string>> views;
        for (const auto& call : *trackerCalls) {
            std::vector<std::string> f;
            std::stringstream in(call);
            for (std::string field; std::getline(in, field, '|');) f.push_back(field);
            if (!call.empty() && call.back() == '|') f.emplace_back();
            if (f.size() > 5 && f[0] == "view") views.emplace_back(f[2], f[5]);
        }
        return views;
    }

    std::vector<std::string> opened;
};

TEST_F(RecipeDetailsTest, AUidOnlyRecordFromTheFeedIsFetchedAndFillsEveryBlock) {
    StartAtFeed();
    OpenRecipe(LONG_RECIPE);
    const Ref<Recipe>& recipe = WWWManager::Instance()->currentRecipe();
    ASSERT_TRUE(recipe && !recipe->name.empty() && recipe->parts);
    EXPECT_EQ(RequestsFor("recipe/?uid=" + std::to_string(LONG_RECIPE)), 1);
    EXPECT_EQ(Details().basicRecipeItem()->recipe(), recipe);
    EXPECT_EQ(TextAt(Content("BasicRecipeItem/BottomPanel/HeaderText")), recipe->name);
    // Handed over without a name, the page view names no page.
    ASSERT_FALSE(TrackedViews().empty());
    EXPECT_EQ(TrackedViews().back(), std::make_pair(std::string("recept"), std::string()));

    EXPECT_TRUE(At(Content("BasicInfoPanel/PrepTimePanel")).activeSelf());
    EXPECT_EQ(TextAt(Content("BasicInfoPanel/PrepTimePanel/Text")), RecipeDetailsView::PrepTimeText(recipe->cooktime));
    EXPECT_EQ(At(Content("BasicInfoPanel/GlutenFreePanel")).activeSelf(), recipe->gluten_free);
    EXPECT_EQ(TextAt(Content("PhotoPanel/PhotoText")), "DEEL JE BAKSEL IN #OVF-STIJL");
    EXPECT_EQ(ShoppingButtonText(), "TOEVOEGEN AAN LIJSTJE");
    EXPECT_EQ(TextAt(Content("RecipeIngredientsListItem/NotesButton/Text")), "NOTITIE TOEVOEGEN");
    EXPECT_EQ(TextAt("AnchorButtonsPanel/AnchorButtonIngredients/Text"), "INGREDIËNTEN");

    // One ingredient sub-list per part with ingredients, the buttons after them.
    std::size_t withIngredients = 0, withPreparation = 0;
    for (const auto& part : *recipe->parts) {
        withIngredients += part->ingredients && !part->ingredients->empty() ? 1 : 0;
        withPreparation += part->preparation.empty() ? 0 : 1;
    }
    const auto& subLists = Details().recipeIngredientsListItem()->recipeIngredientSubListItems();
    ASSERT_EQ(subLists.size(), withIngredients);
    const Part& first = *recipe->parts->front();
    EXPECT_EQ(subLists.front()->subHeaderText()->text(), first.name);
    const RecipeIngredientItem& firstLine = *subLists.front()->recipeIngredientItems().front();
    EXPECT_EQ(firstLine.amountText()->text(), RecipeIngredientItem::Amount(*first.ingredients->front()));
    EXPECT_EQ(firstLine.ingredientText()->text(), first.ingredients->front()->ingredient);
    // The ingredients of every part start at one x, after the amounts, which no line wraps.
    std::optional<float> namesAt;
    for (const auto& sub : subLists)
        for (const auto& line : sub->recipeIngredientItems()) {
            const engine::Rect name = line->ingredientText()->GetComponent<engine::RectTransform>()->worldRect();
            const engine::Rect amount = line->amountText()->GetComponent<engine::RectTransform>()->worldRect();
            if (!namesAt) namesAt = name.x;
            EXPECT_FLOAT_EQ(name.x, *namesAt) << line->ingredientText()->text();
            EXPECT_LT(amount.xMax(), name.x);
            EXPECT_LE(line->amountPreferredWidth(), amount.width) << line->amountText()->text();
        }
    engine::Element& list = Details().recipeIngredientsListItem()->element();
    EXPECT_EQ(list.GetChild(list.childCount() - 1)->name(), "NotesButton");
    EXPECT_EQ(list.GetChild(list.childCount() - 3)->name(), "AddToShoppingListButton");

    // The steps: ids from the recipe, the part and the index; a timer inside each step naming a time.
    const auto& subItems = Details().instructionsItem()->instructionsSubItems();
    ASSERT_EQ(subItems.size(), withPreparation);
    const auto& steps = subItems.front()->instructionsStepItems();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front()->recipePartStepID(), std::to_string(LONG_RECIPE) + "_" + std::to_string(first.uid) + "_0");
    int timers = 0;
    for (const auto& sub : subItems)
        for (const auto& step : sub->instructionsStepItems()) {
            const std::string text = step->instructionsText()->text();
            EXPECT_EQ(text.find('<'), std::string::npos) << text;
            // Shown without the blanks the markup left at its ends (this recipe's meringue has one) or
            // between a paragraph and the first list item.
            EXPECT_TRUE(text.empty() || (text.front() != ' ' && text.back() != ' ')) << '"' << text << '"';
            EXPECT_EQ(text.find("  "), std::string::npos) << '"' << text << '"';
            EXPECT_EQ(step->timerItems().size(), step_durations::FindDurations(text).size()) << text;
            for (const auto& timer : step->timerItems()) {
                EXPECT_EQ(timer->parent(), &step->element());
                EXPECT_EQ(timer->GetComponent<TimerItem>()->timerID().rfind(step->recipePartStepID(), 0), 0u);
            }
            timers += static_cast<int>(step->timerItems().size());
        }
    EXPECT_GT(timers, 0);
    // Every second part takes the other colour.
    if (subItems.size() > 1) {
        EXPECT_EQ(subItems[1]->panelImage()->color(), subItems[1]->alternativePanelColor);
    }
    Screenshot("details-long-top");

    // While on screen the display is held awake; leaving lets it go, and the rebuilt blocks go back.
    EXPECT_TRUE(engine::ScreenSaver::held());
    Back(View::MAIN_MENU_VIEW);
    EXPECT_FALSE(engine::ScreenSaver::held());
    EXPECT_TRUE(Details().recipeIngredientsListItem()->recipeIngredientSubListItems().empty());
    EXPECT_TRUE(Details().instructionsItem()->instructionsSubItems().empty());
}

TEST_F(RecipeDetailsTest, TheHighlightedRecipeIsTrackedAsFeaturedAndPausingLetsTheDisplayGo) {
    ChangeHome([](server::Json& home) { home.Erase("highlighted_page"); });
    StartAtFeed();
    const Ref<Recipe> highlighted = WWWManager::Instance()->highlightedRecipe();
    ASSERT_TRUE(highlighted);
    ScreenNavigation::OpenRecipe(highlighted);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW); }, 600));
    // The tracker gets the name cleaned.
    EXPECT_EQ(TrackedViews().back().first, "uitgelicht");
    EXPECT_FALSE(TrackedViews().back().second.empty());
    EXPECT_TRUE(engine::ScreenSaver::held());
    Details().OnApplicationPause(true);
    EXPECT_FALSE(engine::ScreenSaver::held());
    Details().OnApplicationPause(false);
    EXPECT_TRUE(engine::ScreenSaver::held());
}

TEST_F(RecipeDetailsTest, ABookWinsOverTheBakerAndItsButtonOpensTheBooksPage) {
    StartAtFeed();
    OpenRecipe(BOOK_RECIPE);
    const Recipe& book = *WWWManager::Instance()->currentRecipe();
    ASSERT_FALSE(book.book_title.empty());
    EXPECT_TRUE(At(Content("BookPanel")).activeSelf());
    EXPECT_FALSE(At(Content("BakerPanel")).activeSelf());
    EXPECT_EQ(TextAt(Content("BookPanel/BookTitleText")), book.book_title);
    EXPECT_EQ(TextAt(Content("BookPanel/BookPublisherText")), book.book_source);
    EXPECT_EQ(TextAt(Content("BookPanel/RecipeFromText")), "recept uit");
    ScrollIntoView(std::string(DETAILS) + "/" + Content("BookPanel/BookButton"));
    Tap(std::string(DETAILS) + "/" + Content("BookPanel/BookButton"));
    EXPECT_EQ(opened, std::vector<std::string>{book.book_url});
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "View.RecipeDetailsView.BookButton"), buttons.end());
    Back(View::MAIN_MENU_VIEW);

    OpenRecipe(BAKER_RECIPE);
    const Recipe& baked = *WWWManager::Instance()->currentRecipe();
    ASSERT_TRUE(baked.candidate);
    EXPECT_FALSE(At(Content("BookPanel")).activeSelf());
    EXPECT_TRUE(At(Content("BakerPanel")).activeSelf());
    EXPECT_EQ(TextAt(Content("BakerPanel/BakerName")), baked.candidate->title);
    EXPECT_EQ(TextAt(Content("BakerPanel/RecipeOfText")), "recept van");
}

TEST_F(RecipeDetailsTest, ABookWithoutAnAddressHasNoButtonAndABookBeatsACandidate) {
    ChangeRecipe(BOOK_RECIPE, [](server::Json& recipe) {
        recipe.Set("book_url", server::Json(""));
        recipe.Set("candidate", server::Json::MakeObject());
    });
    StartAtFeed();
    OpenRecipe(BOOK_RECIPE);
    EXPECT_TRUE(At(Content("BookPanel")).activeSelf());
    EXPECT_FALSE(At(Content("BakerPanel")).activeSelf());
    EXPECT_FALSE(At(Content("BookPanel/BookButton")).activeSelf());
    Details().HandleBookButtonClicked();
    EXPECT_TRUE(opened.empty());
}

TEST_F(RecipeDetailsTest, TheAnchorButtonsScrollToTheirBlocksWithinRange) {
    StartAtFeed();
    OpenRecipe(LONG_RECIPE);
    engine::ScrollRect& scroll = *Details().scrollRect();
    Tap(std::string(DETAILS) + "/AnchorButtonsPanel/AnchorButtonInstructions");
    RunSeconds(0.6);
    const float instructions = scroll.verticalNormalizedPosition();
    EXPECT_FLOAT_EQ(instructions, Details().targetNormalizedScrollPosition());
    EXPECT_GE(instructions, 0.0f);
    EXPECT_LT(instructions, 1.0f);
    // The header of the instructions stands at the top of the scroll view.
    const engine::Rect header = At(Content("InstructionsItem")).GetComponent<engine::RectTransform>()->worldRect();
    const engine::Rect viewport = At("ScrollRect").GetComponent<engine::RectTransform>()->worldRect();
    EXPECT_NEAR(header.yMax(), viewport.yMax(), 2.0f);
    Screenshot("details-long-steps");

    Tap(std::string(DETAILS) + "/AnchorButtonsPanel/AnchorButtonIngredients");
    RunSeconds(0.6);
    EXPECT_GT(scroll.verticalNormalizedPosition(), instructions);
    EXPECT_LE(scroll.verticalNormalizedPosition(), 1.0f);
    // Input is back after the scroll.
    Tap(std::string(DETAILS) + "/AnchorButtonsPanel/AnchorButtonInstructions");
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), instructions);
}

// Sideways the facts, the ingredients and the steps keep the articles' reading measure: every part of
// those blocks stands in one column at most 560 wide in the middle of the view (the pills of the facts
// start at its left edge); upright the column is the view's width less its margins.
TEST_F(RecipeDetailsTest, TheFactsIngredientsAndStepsKeepTheReadingMeasureSideways) {
    StartAtFeed();
    OpenRecipe(LONG_RECIPE);
    auto rectOf = [](engine::Element& e) { return e.GetComponent<engine::RectTransform>()->worldRect(); };
    auto canvas = [] { return ViewsManager::Instance()->currentViewsCanvas()->canvasFitter()->canvasSize(); };
    const char* blocks[] = {"RecipeIngredientsListItem", "InstructionsItem"};
    auto expectColumn = [&](float wanted, const char* when) {
        const engine::Rect view = rectOf(At("ScrollRect"));
        const float unit = view.width / canvas().x;  // screen pixels per canvas unit
        int parts = 0;
        for (const char* block : blocks)
            for (const auto& child : At(Content(block)).children()) {
                if (!child->activeSelf() || child->GetComponent<engine::LayoutElement>() == nullptr) continue;
                const engine::Rect part = rectOf(*child);
                if (part.height <= 0) continue;
                ++parts;
                EXPECT_NEAR(part.width / unit, wanted, 0.5) << when << ": " << block << "/" << child->name();
                EXPECT_NEAR(part.x - view.x, view.xMax() - part.xMax(), 1.0) << when << ": " << block << "/" << child->name();
            }
        EXPECT_GE(parts, 4) << when;
        const engine::Rect pill = rectOf(At(Content("BasicInfoPanel/PrepTimePanel")));
        EXPECT_NEAR((pill.x - view.x) / unit, (canvas().x - wanted) / 2, 0.5) << when << ": the facts";
    };
    expectColumn(canvas().x - 32, "upright");

    engine::Driver driver(app->loop(), app->input(), &app->renderer());
    driver.Rotate();
    RunSeconds(0.5);
    ASSERT_GT(canvas().x - 32, ReadingMeasure::MAX_MEASURE);
    expectColumn(ReadingMeasure::MAX_MEASURE, "sideways");
    Tap(std::string(DETAILS) + "/AnchorButtonsPanel/AnchorButtonInstructions");
    RunSeconds(0.6);
    Screenshot("details-sideways-measure");

    driver.Rotate();
    RunSeconds(0.5);
    expectColumn(canvas().x - 32, "upright again");
}

TEST(ReadingMeasurePadding, OnlyABlockWiderThanTheMeasureAndItsMarginsWidensThemEvenly) {
    const engine::RectOffset authored{16, 24, 20, 4};
    struct Case {
        float blockWidth, left, right;
    } cases[] = {
        {382, 16, 24},            // upright: the authored margins
        {600, 16, 24},            // exactly the measure and the margins
        {864, 16 + 132, 24 + 132},  // sideways: 264 spare, half on each side
        {0, 16, 24},              // before the canvas is fitted
    };
    for (const Case& c : cases) {
        const engine::RectOffset padding = ReadingMeasure::Padding(authored, c.blockWidth);
        EXPECT_EQ(padding.left, c.left) << c.blockWidth;
        EXPECT_EQ(padding.right, c.right) << c.blockWidth;
        EXPECT_EQ(padding.top, 20) << c.blockWidth;
        EXPECT_EQ(padding.bottom, 4) << c.blockWidth;
    }
}

// The content no taller than the scroll view: the anchors have nowhere to go, so a tap on one leaves
// the view where it is and keeps input (no scroll animation is left to give it back). No recipe is that
// short on a phone's screen, whose card and photo prompt alone nearly fill the view: the recipe is
// one without parts, book, baker or suggestions, and the test takes the card and the prompt out.
TEST_F(RecipeDetailsTest, TheAnchorButtonsOnContentNoTallerThanTheViewDoNothing) {
    ChangeRecipe(BOOK_RECIPE, [](server::Json& recipe) {
        recipe.Erase("parts");
        recipe.Erase("suggestions");
        recipe.Erase("candidate");
        recipe.Set("book_title", server::Json(""));
    });
    StartAtFeed();
    OpenRecipe(BOOK_RECIPE);
    At(Content("BasicRecipeItem")).SetActive(false);
    At(Content("PhotoPanel")).SetActive(false);
    RunSeconds(0.1);
    const engine::Rect content = At("ScrollRect/ScrollContent").GetComponent<engine::RectTransform>()->rect();
    const engine::Rect viewport = At("ScrollRect").GetComponent<engine::RectTransform>()->rect();
    ASSERT_LE(content.height, viewport.height);
    engine::ScrollRect& scroll = *Details().scrollRect();
    const float before = scroll.verticalNormalizedPosition();
    for (const char* anchor : {"AnchorButtonIngredients", "AnchorButtonInstructions"}) {
        Tap(std::string(DETAILS) + "/AnchorButtonsPanel/" + anchor);
        EXPECT_TRUE(ViewIsShown(View::RECIPE_DETAILS_VIEW)) << anchor << " left input blocked";
        RunSeconds(0.6);
        EXPECT_EQ(scroll.verticalNormalizedPosition(), before) << anchor;
        EXPECT_EQ(Details().targetNormalizedScrollPosition(), 1.0f) << anchor;
    }
    Screenshot("details-short-anchors");
}

TEST_F(RecipeDetailsTest, TheShoppingListButtonAddsAndRemovesOnlyAfterConfirmation) {
    StartAtFeed();
    OpenRecipe(BAKER_RECIPE);
    const std::string uid = std::to_string(BAKER_RECIPE);
    const std::string button = std::string(DETAILS) + "/" + Content("RecipeIngredientsListItem/AddToShoppingListButton");
    auto tapButton = [&] {
        ScrollIntoView(button);
        Tap(button);
    };
    tapButton();
    EXPECT_TRUE(Details().addedToShoppingList());
    EXPECT_EQ(ShoppingButtonText(), "VERWIJDEREN VAN LIJSTJE");
    EXPECT_EQ(DetailsPartners::Current().ShoppingListRecipes(), std::vector<std::string>{uid});
    ASSERT_FALSE(TrackClicks().empty());
    EXPECT_EQ(TrackClicks().back().page, "recept_toevoegen_aan_lijstje");

    // Removing asks first; cancelling keeps the recipe on the list.
    tapButton();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    EXPECT_EQ(PopupHeader(), "VERWIJDEREN");
    EXPECT_EQ(PopupMessage(), "Weet je zeker dat je deze ingrediënten van je boodschappenlijstje wilt verwijderen?");
    EXPECT_EQ(PopupButtonText("CancelButton"), "ANNULEREN");
    EXPECT_EQ(PopupButtonText("ConfirmButton"), "BEVESTIGEN");
    Screenshot("details-remove-from-list");
    Tap(std::string(POPUPS) + "ConfirmPopup/ButtonsPanel/CancelButton");
    // Input stays blocked until the popup has finished closing, though it no longer counts as open:
    // a tap then is refused, and the refusal says why.
    ASSERT_TRUE(RunFramesUntil([&] { return PopupsManager::Instance()->openPopupCount() == 0; }));
    ASSERT_FALSE(PopupsFullyClosed());
    try {
        engine::Driver(app->loop(), app->input(), &app->renderer()).Tap(button);
        ADD_FAILURE() << "a tap went through while the popup was closing";
    } catch (const engine::DriverError& e) {
        EXPECT_NE(std::string(e.what()).find("input blocked there"), std::string::npos) << e.what();
    }
    ASSERT_TRUE(RunFramesUntil([&] { return PopupsFullyClosed(); }));
    EXPECT_EQ(ShoppingButtonText(), "VERWIJDEREN VAN LIJSTJE");
    EXPECT_EQ(DetailsPartners::Current().ShoppingListRecipes(), std::vector<std::string>{uid});

    tapButton();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    Tap(std::string(POPUPS) + "ConfirmPopup/ButtonsPanel/ConfirmButton");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupsFullyClosed(); }));
    EXPECT_EQ(ShoppingButtonText(), "TOEVOEGEN AAN LIJSTJE");
    EXPECT_FALSE(Details().addedToShoppingList());
    EXPECT_TRUE(DetailsPartners::Current().ShoppingListRecipes().empty());

    // A recipe on the list shows the remove label when it opens again.
    tapButton();
    Back(View::MAIN_MENU_VIEW);
    OpenRecipe(BAKER_RECIPE);
    EXPECT_EQ(ShoppingButtonText(), "VERWIJDEREN VAN LIJSTJE");
}

TEST_F(RecipeDetailsTest, AFailedRequestShowsNoViewAndIsReported) {
    StartAtFeed();
    ScreenNavigation::OpenRecipe(987654);
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 600));
    EXPECT_FALSE(ViewIsShown(View::RECIPE_DETAILS_VIEW));
    EXPECT_FALSE(Details().filled());
    EXPECT_EQ(PopupHeader(), "HELAAS");
    Tap(std::string(POPUPS) + "AlertPopup/ButtonsPanel/CloseButton");
    RunSeconds(1);
    EXPECT_FALSE(ViewIsShown(View::RECIPE_DETAILS_VIEW));
    EXPECT_FALSE(Details().filled());
}

// The suggestions at the foot of a recipe ask for their pictures only when they come near the
// screen, as the feed's rows do.
TEST_F(RecipeDetailsTest, TheSuggestionsGetTheirPicturesWhenScrolledNear) {
    StartAtFeed();
    OpenRecipe(BAKER_RECIPE);
    MoreFoodCategoryItem* row = Details().moreFoodCategoryItem();
    ASSERT_TRUE(row && row->element().activeInHierarchy());
    ASSERT_FALSE(row->moreFoodRecipeItems().empty());
    MoreFoodRecipeItem& first = *row->moreFoodRecipeItems().front();
    const engine::Rect view = Details().scrollRect()->GetComponent<engine::RectTransform>()->worldRect();
    ASSERT_LT(row->GetComponent<engine::RectTransform>()->worldRect().yMax(), view.yMin() - view.height);
    EXPECT_FALSE(first.pictureAsked());
    EXPECT_EQ(first.recipeImage()->sprite(), first.defaultSprite);

    ScrollIntoView(std::string(DETAILS) + "/" + Content("MoreFoodCategoryItem"));
    EXPECT_TRUE(first.pictureAsked());
    ASSERT_TRUE(RunFramesUntil([&] { return first.recipeImage()->sprite() != first.defaultSprite; }, 600));
}

}  // namespace
}  // namespace ovf::test
