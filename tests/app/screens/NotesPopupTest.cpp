// The notes popup over the recipe details, through the real scene against the content service:
// writing a first note (editing starts by itself), reading it after a restart, the length limit with
// the typed text kept until it is shortened or thrown away, and deleting after the question.
#include <string>

#include "app/personal/NotesPopup.h"
#include "app/personal/SavedRecipesManager.h"
#include "app/screens/RecipeDetailsView.h"
#include "app/screens/ScreenNavigation.h"
#include "app/ui/PopupsManager.h"
#include "engine/automation/Driver.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/screens/FeedTest.h"

namespace ovf::test {
namespace {

constexpr const char* NOTES_DETAILS = "UIRoot/ViewsCanvasPortrait/ViewsContainer/RecipeDetailsView";
constexpr const char* NOTES_POPUP = "UIRoot/ViewsCanvasPortrait/PopupsUIRoot/NotesPopup/";
constexpr const char* POPUP_LAYER = "UIRoot/ViewsCanvasPortrait/PopupsUIRoot/";
constexpr int NOTED_RECIPE = 1001;  // Appeltaart met kaneelkruim
const std::string NOTES_KEY = "Notes" + std::to_string(NOTED_RECIPE);

class NotesPopupTest : public FeedTest {
  protected:
    void OpenRecipe() {
        ScreenNavigation::OpenRecipe(NOTED_RECIPE);
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW); }, 600));
        RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
        RunSeconds(0.1);
    }
    std::string NotesButtonText() const {
        return app->scene()
            .Find(std::string(NOTES_DETAILS) + "/ScrollRect/ScrollContent/RecipeIngredientsListItem/NotesButton/Text")
            ->GetComponent<engine::Text>()
            ->text();
    }
    // Taps the details view's notes button and waits until the popup has faded in.
    NotesPopup& OpenNotes() {
        const std::string button = std::string(NOTES_DETAILS) + "/ScrollRect/ScrollContent/RecipeIngredientsListItem/NotesButton";
        ScrollIntoView(button);
        Tap(button);
        EXPECT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
        RunSeconds(0.05);
        return *Notes();
    }
    NotesPopup* Notes() const { return dynamic_cast<NotesPopup*>(PopupsManager::Instance()->topmostPopup()); }
    void Type(const std::string& text) {
        engine::Driver driver(app->loop(), app->input(), &app->renderer());
        driver.Type(text);
    }
    void TapNotes(const char* button) { Tap(std::string(NOTES_POPUP) + button); }
    // Taps a button of the dialog over the notes and waits until only the notes are left.
    void AnswerDialog(const char* popup, const char* button) {
        ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen() && Notes() == nullptr; }));
        Tap(std::string(POPUP_LAYER) + popup + "/ButtonsPanel/" + button);
        ASSERT_TRUE(RunFramesUntil([&] { return PopupsManager::Instance()->openPopupCount() <= 1; }));
        RunSeconds(0.3);
    }
    bool NotesClosed() {
        const bool closed = RunFramesUntil([&] { return PopupsManager::Instance()->openPopupCount() == 0; }) && Notes() == nullptr;
        RunSeconds(0.3);
        return closed;
    }
    static std::string Stored() { return engine::Prefs::Instance().GetString(NOTES_KEY, "<none>"); }
    static bool Saved() { return SavedRecipesManager::Instance()->IsRecipeSaved(std::to_string(NOTED_RECIPE)); }
    void Restart() {
        app.reset();
        server.Stop();
        StartAtFeed();
    }
};

TEST_F(NotesPopupTest, AFirstNoteIsWrittenAtOnceStoredWhenTheEditEndsSavesTheRecipeAndIsReadAfterARestart) {
    StartAtFeed();
    OpenRecipe();
    ASSERT_FALSE(Saved());
    EXPECT_EQ(NotesButtonText(), "NOTITIE TOEVOEGEN");
    NotesPopup& notes = OpenNotes();
    EXPECT_EQ(PopupHeader(), "");  // the notes popup has its own header
    EXPECT_EQ(notes.element().Find("TopPanel/HeaderText")->GetComponent<engine::Text>()->text(), "Notitie");
    EXPECT_EQ(notes.element().Find("TopPanel/CloseButton/Text")->GetComponent<engine::Text>()->text(), "Gereed");
    EXPECT_TRUE(notes.editing());
    Type("Met extra kaneel.");
    Screenshot("notes-01-writing");
    TapNotes("TopPanel/CloseButton");
    ASSERT_TRUE(NotesClosed());
    EXPECT_EQ(Stored(), "Met extra kaneel.");
    EXPECT_TRUE(Saved());
    EXPECT_EQ(NotesButtonText(), "NOTITIE LEZEN");

    Restart();
    EXPECT_EQ(Stored(), "Met extra kaneel.");
    EXPECT_EQ(engine::Prefs::Instance().GetString("SavedRecipesIDs", ""), std::to_string(NOTED_RECIPE));
    OpenRecipe();
    EXPECT_EQ(NotesButtonText(), "NOTITIE LEZEN");
    NotesPopup& again = OpenNotes();
    // A recipe with a note opens for reading.
    EXPECT_FALSE(again.editing());
    EXPECT_EQ(again.noteText()->text(), "Met extra kaneel.");
    Screenshot("notes-02-reading");
    // Editing from the pencil, with a line break, stored as typed when the edit ends.
    TapNotes("BottomPanel/EditButton");
    EXPECT_TRUE(again.editing());
    again.noteInputField()->text("Met extra kaneel.\nEn rozijnen.");
    again.noteInputField()->DeactivateInputField();
    EXPECT_EQ(Stored(), "Met extra kaneel.\nEn rozijnen.");
    EXPECT_EQ(again.savedNoteString(), "Met extra kaneel.\nEn rozijnen.");
    PressBack();
    ASSERT_TRUE(NotesClosed());
    EXPECT_TRUE(ViewIsShown(View::RECIPE_DETAILS_VIEW));
}

TEST_F(NotesPopupTest, ANoteOverTheLimitIsRefusedWithTheAlertAndStaysTypedUntilShortenedOrThrownAway) {
    StartAtFeed();
    SavedRecipesManager::Instance()->SaveRecipeNotes(std::to_string(NOTED_RECIPE), "oud");
    SavedRecipesManager::Instance()->RemoveIDFromSavedRecipes(std::to_string(NOTED_RECIPE));
    SavedRecipesManager::Instance()->SaveRecipeNotes(std::to_string(NOTED_RECIPE), "oud");
    ASSERT_TRUE(Saved());
    OpenRecipe();
    NotesPopup& notes = OpenNotes();
    TapNotes("BottomPanel/EditButton");
    // 501 UTF-16 units: 250 characters beyond the basic plane and one more.
    std::string tooLong = "x";
    for (int i = 0; i < 250; ++i) tooLong += "\xF0\x9F\x8D\xB0";  // U+1F370
    notes.noteInputField()->text(tooLong);
    notes.noteInputField()->DeactivateInputField();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen() && Notes() == nullptr; }));
    EXPECT_EQ(PopupHeader(), "NOTITIES TE LANG");
    EXPECT_EQ(PopupMessage(), "Je notities voor dit recept zijn te lang en zijn niet opgeslagen. Gebruik maximaal 500 karakters.");
    EXPECT_EQ(PopupButtonText("CloseButton"), "OK");
    EXPECT_EQ(Stored(), "oud");
    EXPECT_EQ(notes.noteInputField()->text(), tooLong);
    Screenshot("notes-03-refused");
    AnswerDialog("AlertPopup", "CloseButton");
    // Back to the typed text, to shorten it.
    EXPECT_TRUE(notes.editing());
    EXPECT_EQ(notes.noteInputField()->text(), tooLong);

    // Closing with the text still too long asks whether to throw it away; shortening keeps it.
    TapNotes("TopPanel/CloseButton");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen() && Notes() == nullptr; }));
    EXPECT_EQ(PopupHeader(), "NOTITIE TE LANG");
    EXPECT_EQ(PopupMessage(), "Je notitie telt 501 karakters en is daarom niet opgeslagen. Inkorten of weggooien?");
    EXPECT_EQ(PopupButtonText("CancelButton"), "INKORTEN");
    EXPECT_EQ(PopupButtonText("ConfirmButton"), "WEGGOOIEN");
    Screenshot("notes-04-throw-away-question");
    AnswerDialog("ConfirmPopup", "CancelButton");
    EXPECT_TRUE(notes.editing());
    EXPECT_EQ(notes.noteInputField()->text(), tooLong);
    EXPECT_EQ(Stored(), "oud");

    // Exactly 500 units fit.
    const std::string fits = tooLong.substr(1);
    notes.noteInputField()->text(fits);
    TapNotes("TopPanel/CloseButton");
    ASSERT_TRUE(NotesClosed());
    EXPECT_EQ(Stored(), fits);

    // Thrown away: the stored note stays and the popup closes.
    NotesPopup& again = OpenNotes();
    TapNotes("BottomPanel/EditButton");
    again.noteInputField()->text(tooLong + "!");
    TapNotes("TopPanel/CloseButton");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen() && Notes() == nullptr; }));
    EXPECT_EQ(PopupHeader(), "NOTITIES TE LANG");
    AnswerDialog("AlertPopup", "CloseButton");
    TapNotes("TopPanel/CloseButton");
    AnswerDialog("ConfirmPopup", "ConfirmButton");
    ASSERT_TRUE(NotesClosed());
    EXPECT_EQ(Stored(), fits);
    EXPECT_TRUE(Saved());
}

TEST_F(NotesPopupTest, DeletingAsksFirstAndAnEditEndingEmptyDeletesToo) {
    StartAtFeed();
    SavedRecipesManager::Instance()->SaveRecipeNotes(std::to_string(NOTED_RECIPE), "Weg ermee");
    OpenRecipe();
    NotesPopup& notes = OpenNotes();
    TapNotes("BottomPanel/DeleteButton");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen() && Notes() == nullptr; }));
    EXPECT_EQ(PopupHeader(), "VERWIJDEREN");
    EXPECT_EQ(PopupMessage(), "Weet je zeker dat je je notitie bij dit recept wilt verwijderen?");
    EXPECT_EQ(PopupButtonText("CancelButton"), "ANNULEREN");
    EXPECT_EQ(PopupButtonText("ConfirmButton"), "BEVESTIGEN");
    AnswerDialog("ConfirmPopup", "CancelButton");
    EXPECT_EQ(Notes(), &notes);
    EXPECT_EQ(Stored(), "Weg ermee");

    TapNotes("BottomPanel/DeleteButton");
    AnswerDialog("ConfirmPopup", "ConfirmButton");
    ASSERT_TRUE(NotesClosed());
    EXPECT_EQ(Stored(), "<none>");
    EXPECT_EQ(NotesButtonText(), "NOTITIE TOEVOEGEN");
    EXPECT_TRUE(Saved());  // the recipe stays saved

    // A first note, then emptied: the edit that ends empty deletes it, and closing stores nothing.
    NotesPopup& again = OpenNotes();
    EXPECT_TRUE(again.editing());
    Type("x");
    again.noteInputField()->DeactivateInputField();
    EXPECT_EQ(Stored(), "x");
    TapNotes("BottomPanel/EditButton");
    again.noteInputField()->text("");
    again.noteInputField()->DeactivateInputField();
    EXPECT_EQ(Stored(), "<none>");
    TapNotes("TopPanel/CloseButton");
    ASSERT_TRUE(NotesClosed());
    EXPECT_EQ(Stored(), "<none>");
}

// Upright the popup keeps its authored frame (16 from the sides, 64 from the top, 348 high); held
// sideways it keeps to a 560-wide frame in the middle of the upper screen, 16 from the top and 240
// high, whether it opened sideways or the phone turned while it was open, and gets its frame back
// upright. On the short and the tall phone.
class NotesPopupFrameTest : public NotesPopupTest, public ::testing::WithParamInterface<int> {};

TEST_P(NotesPopupFrameTest, SidewaysThePopupKeepsToTheUpperMiddleOfTheScreen) {
    appOptions.height = GetParam();
    StartAtFeed();
    OpenRecipe();
    engine::Driver driver(app->loop(), app->input(), &app->renderer());
    auto canvasRect = [&] { return app->scene().Find("UIRoot/ViewsCanvasPortrait")->GetComponent<engine::RectTransform>()->worldRect(); };
    auto canvasSize = [&] { return app->scene().Find("UIRoot/ViewsCanvasPortrait")->GetComponent<engine::RectTransform>()->rect().size(); };
    // The popup's frame in canvas units: left, right and top margins and height.
    struct Frame {
        float left, right, top, height;
    };
    auto frame = [&] {
        const engine::Rect canvas = canvasRect();
        const float unit = canvas.width / canvasSize().x;
        const engine::Rect popup = Notes()->GetComponent<engine::RectTransform>()->worldRect();
        return Frame{(popup.x - canvas.x) / unit, (canvas.xMax() - popup.xMax()) / unit, (canvas.yMax() - popup.yMax()) / unit,
                     popup.height / unit};
    };
    auto expectFrame = [&](Frame wanted, const char* when) {
        const Frame f = frame();
        EXPECT_NEAR(f.left, wanted.left, 0.5) << when;
        EXPECT_NEAR(f.right, wanted.right, 0.5) << when;
        EXPECT_NEAR(f.top, wanted.top, 0.5) << when;
        EXPECT_NEAR(f.height, wanted.height, 0.5) << when;
    };
    const Frame upright{16, 16, 64, 348};
    auto sideways = [&] {
        const float side = (canvasSize().x - 560) / 2;
        return Frame{side, side, 16, 240};
    };

    OpenNotes();
    expectFrame(upright, "opened upright");
    driver.Rotate();
    RunSeconds(0.5);
    ASSERT_GT(canvasSize().x, canvasSize().y);
    expectFrame(sideways(), "turned while open");
    Screenshot("notes-sideways-" + std::to_string(GetParam()));
    TapNotes("TopPanel/CloseButton");
    ASSERT_TRUE(NotesClosed());

    OpenNotes();
    expectFrame(sideways(), "opened sideways");
    driver.Rotate();
    RunSeconds(0.5);
    expectFrame(upright, "turned upright while open");
}

INSTANTIATE_TEST_SUITE_P(Screens, NotesPopupFrameTest, ::testing::Values(736, 896),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace ovf::test
