// The saved recipe ids: one blank between them in the store, each id once, events only on a change,
// the note going with its recipe, and what a damaged value reads as.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/personal/SavedRecipesManager.h"
#include "engine/io/Prefs.h"
#include "engine/scene/Scene.h"
#include "tests/app/core/TempDataDir.h"

namespace ovf::test {
namespace {

class SavedRecipesManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearPrefs();
        manager = SavedRecipesManager::Instance();
        manager->Init();
        manager->OnRecipeSaved.Add([this](const std::string& uid, bool saved) { events.emplace_back(uid, saved); });
    }
    std::string Stored() { return engine::Prefs::Instance().GetString(SavedRecipesManager::SAVED_RECIPES_IDS_, "<absent>"); }

    engine::Scene scene;
    SavedRecipesManager* manager = nullptr;
    std::vector<std::pair<std::string, bool>> events;
};

TEST_F(SavedRecipesManagerTest, AddsAndRemovesOnceWithTheirEventsAndStoresTheListJoinedByBlanks) {
    EXPECT_TRUE(manager->savedRecipes().empty());
    for (const char* uid : {"12", "7", "30", "7"}) manager->AddIDToSavedRecipes(uid);
    EXPECT_EQ(Stored(), "12 7 30");
    EXPECT_EQ(manager->savedRecipes(), (std::vector<std::string>{"12", "7", "30"}));

    engine::Prefs::Instance().SetString("Notes7", "Minder suiker\nen een snuf zout");
    engine::Prefs::Instance().SetString("Notes12", "Lekker");
    manager->RemoveIDFromSavedRecipes("7");
    manager->RemoveIDFromSavedRecipes("7");
    manager->RemoveIDFromSavedRecipes("999");
    EXPECT_EQ(Stored(), "12 30");
    EXPECT_FALSE(engine::Prefs::Instance().HasKey("Notes7"));
    EXPECT_TRUE(engine::Prefs::Instance().HasKey("Notes12"));

    // The list's own entry handed in: removed all the same.
    manager->RemoveIDFromSavedRecipes(manager->savedRecipes().front());
    manager->RemoveIDFromSavedRecipes("30");
    EXPECT_EQ(Stored(), "");
    EXPECT_FALSE(engine::Prefs::Instance().HasKey("Notes12"));
    const std::vector<std::pair<std::string, bool>> expected = {
        {"12", true}, {"7", true}, {"30", true}, {"7", false}, {"12", false}, {"30", false}};
    EXPECT_EQ(events, expected);
}

TEST_F(SavedRecipesManagerTest, InitReadsTheStoredOrder) {
    struct Case {
        const char* stored;
        std::vector<std::string> read;
    };
    const Case cases[] = {
        {"812 93 1204", {"812", "93", "1204"}},
        {"", {}},
        {"5", {"5"}},
        // Written by nothing but this manager; a damaged value gives no empty ids and no repeats.
        {" 4  8 4 ", {"4", "8"}},
        // Junk tokens are left out, the ids around them kept.
        {"12 abc 7 -3 1x 30", {"12", "7", "30"}},
    };
    for (const Case& c : cases) {
        engine::Prefs::Instance().SetString(SavedRecipesManager::SAVED_RECIPES_IDS_, c.stored);
        manager->Init();
        EXPECT_EQ(manager->savedRecipes(), c.read) << c.stored;
    }
    engine::Prefs::Instance().DeleteKey(SavedRecipesManager::SAVED_RECIPES_IDS_);
    manager->Init();
    EXPECT_TRUE(manager->savedRecipes().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(SavedRecipesManagerTest, NotesUpToFiveHundredUtf16UnitsAreStoredLongerOnesRefusedAndTheRecipeIsSavedEitherWay) {
    engine::Prefs& prefs = engine::Prefs::Instance();
    const std::string exact(500, 'a');
    EXPECT_TRUE(manager->SaveRecipeNotes("12", exact));
    EXPECT_EQ(prefs.GetString("Notes12", "<absent>"), exact);
    EXPECT_EQ(manager->GetRecipeNotes("12"), exact);

    // Refused: the previous note stays, the recipe is saved all the same.
    EXPECT_FALSE(manager->SaveRecipeNotes("12", std::string(501, 'b')));
    EXPECT_EQ(prefs.GetString("Notes12", "<absent>"), exact);
    EXPECT_FALSE(manager->SaveRecipeNotes("7", std::string(501, 'b')));
    EXPECT_FALSE(prefs.HasKey("Notes7"));
    EXPECT_EQ(Stored(), "12 7");

    // Counted in UTF-16 units: "ë" is one unit (two bytes), a pastry emoji two units (four bytes).
    std::string dutch;
    for (int i = 0; i < 500; ++i) dutch += "\xC3\xAB";
    EXPECT_TRUE(manager->SaveRecipeNotes("30", dutch));
    std::string emoji;
    for (int i = 0; i < 250; ++i) emoji += "\xF0\x9F\xA5\xA7";
    EXPECT_TRUE(manager->SaveRecipeNotes("30", emoji));
    EXPECT_FALSE(manager->SaveRecipeNotes("30", emoji + "a"));
    EXPECT_EQ(prefs.GetString("Notes30", "<absent>"), emoji);

    // Line breaks and any characters stored as typed.
    EXPECT_TRUE(manager->SaveRecipeNotes("12", "Minder suiker\r\nOven op 180\u00b0"));
    EXPECT_EQ(prefs.GetString("Notes12", "<absent>"), "Minder suiker\r\nOven op 180\u00b0");
    manager->DeleteRecipeNotes("12");
    EXPECT_FALSE(prefs.HasKey("Notes12"));
    EXPECT_EQ(manager->GetRecipeNotes("12"), "");
    EXPECT_EQ(Stored(), "12 7 30");
}

TEST_F(SavedRecipesManagerTest, EveryWriteReachesTheFileAndSurvivesARestart) {
    const std::string file = engine::Prefs::Instance().file();
    ASSERT_FALSE(file.empty());
    auto onDisk = [&](const char* key) { return engine::Prefs(file).GetString(key, "<absent>"); };
    manager->AddIDToSavedRecipes("812");
    EXPECT_EQ(onDisk("SavedRecipesIDs"), "812");
    manager->SaveRecipeNotes("93", "Met room");
    EXPECT_EQ(onDisk("SavedRecipesIDs"), "812 93");
    EXPECT_EQ(onDisk("Notes93"), "Met room");
    manager->Init();
    EXPECT_EQ(manager->savedRecipes(), (std::vector<std::string>{"812", "93"}));
    manager->DeleteRecipeNotes("93");
    EXPECT_EQ(onDisk("Notes93"), "<absent>");
    manager->SaveRecipeNotes("93", "Weer");
    manager->RemoveIDFromSavedRecipes("93");
    EXPECT_EQ(onDisk("SavedRecipesIDs"), "812");
    EXPECT_EQ(onDisk("Notes93"), "<absent>");
}

}  // namespace
}  // namespace ovf::test
