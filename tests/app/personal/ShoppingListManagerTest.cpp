// The shopping list: recipes listed once joined by "_", the ticked lines of each in tick order, ticks
// going with their recipe, lookups of recipes that are not listed, and every write on disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/personal/ShoppingListManager.h"
#include "engine/io/Prefs.h"
#include "engine/scene/Scene.h"
#include "tests/app/core/TempDataDir.h"

namespace ovf::test {
namespace {

using Ticks = std::vector<std::string>;

// The manager is a singleton that outlives a test, so every test starts by emptying the store and
// having the manager read it again. Assertions then look at two places: the manager's own lists,
// and the file behind them through OnDisk.
class ShoppingListManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Cleared before Init: Init takes its lists from the store, so the other order would carry
        // the previous test's recipes over.
        ClearPrefs();
        manager = ShoppingListManager::Instance();
        manager->Init();
    }
    static Recipe RecipeWith(int32_t uid) {
        Recipe recipe;
        recipe.uid = uid;
        return recipe;
    }
    // What a fresh start reads: a second store on the same file.
    static std::string OnDisk(const std::string& key) {
        // "<absent>" tells a deleted key from one that holds an empty text; the tests below need
        // both outcomes.
        return engine::Prefs(engine::Prefs::Instance().file()).GetString(key, "<absent>");
    }

    engine::Scene scene;
    ShoppingListManager* manager = nullptr;
};

TEST_F(ShoppingListManagerTest, ListsOnceTicksInOrderAndRemovingDeletesTheTicks) {
    manager->AddRecipe(RecipeWith(812));
    manager->AddRecipe(RecipeWith(93));
    // Listed already: no second entry, and 812 keeps its place in front of 93.
    manager->AddRecipe(RecipeWith(812));
    EXPECT_EQ(OnDisk("SavedRecipes"), "812_93");
    EXPECT_EQ(manager->GetSavedRecipes(), (Ticks{"812", "93"}));
    EXPECT_TRUE(manager->IsRecipeListed(93));

    manager->AddCheckedIngredient(812, 3);
    EXPECT_EQ(OnDisk("CheckedIngredients_812"), "3");
    manager->AddCheckedIngredient(812, 0);
    manager->AddCheckedIngredient(812, 3);
    EXPECT_EQ(OnDisk("CheckedIngredients_812"), "3_0");
    EXPECT_TRUE(manager->IsIngredientChecked(812, 0));
    manager->RemoveCheckedIngredient(812, 3);
    manager->RemoveCheckedIngredient(812, 7);
    EXPECT_EQ(OnDisk("CheckedIngredients_812"), "0");
    manager->RemoveCheckedIngredient(812, 0);
    // Unticking the last line leaves the key with an empty value. Only removing the recipe deletes
    // the key.
    EXPECT_EQ(OnDisk("CheckedIngredients_812"), "");
    manager->AddCheckedIngredient(812, 2);

    manager->Init();
    EXPECT_EQ(manager->GetSavedRecipes(), (Ticks{"812", "93"}));
    EXPECT_EQ(manager->GetSavedCheckedIngredients(812), (Ticks{"2"}));
    EXPECT_TRUE(manager->GetSavedCheckedIngredients(93).empty());

    manager->RemoveRecipe(RecipeWith(812));
    // The second removal finds nothing and must leave 93 alone.
    manager->RemoveRecipe(RecipeWith(812));
    EXPECT_EQ(OnDisk("SavedRecipes"), "93");
    EXPECT_EQ(OnDisk("CheckedIngredients_812"), "<absent>");
    manager->RemoveRecipe(93);
    EXPECT_EQ(OnDisk("SavedRecipes"), "");
    EXPECT_FALSE(manager->IsRecipeListed(93));
}

TEST_F(ShoppingListManagerTest, ARecipeThatIsNotListedHasNoTicksAndTakesNone) {
    EXPECT_TRUE(manager->GetSavedCheckedIngredients(5).empty());
    EXPECT_FALSE(manager->IsIngredientChecked(5, 0));
    // Neither call may create a key for recipe 5, since no later removal of a listed recipe would
    // delete it.
    manager->AddCheckedIngredient(5, 0);
    manager->RemoveCheckedIngredient(5, 0);
    EXPECT_FALSE(engine::Prefs::Instance().HasKey("CheckedIngredients_5"));
    EXPECT_TRUE(manager->GetSavedRecipes().empty());
}

TEST_F(ShoppingListManagerTest, InitReadsTheStoreAndLeavesJunkOut) {
    engine::Prefs& prefs = engine::Prefs::Instance();
    // Split at "_" this gives 812, x, an empty piece, 93 and 812 again; the junk, the gap and the
    // repeat drop out and 812, 93 remain.
    prefs.SetString("SavedRecipes", "812_x__93_812");
    prefs.SetString("CheckedIngredients_812", "3_0_junk_3");
    prefs.SetString("CheckedIngredients_93", "");
    manager->Init();
    EXPECT_EQ(manager->GetSavedRecipes(), (Ticks{"812", "93"}));
    EXPECT_EQ(manager->GetSavedCheckedIngredients(812), (Ticks{"3", "0"}));
    EXPECT_TRUE(manager->GetSavedCheckedIngredients(93).empty());
}

TEST_F(ShoppingListManagerTest, CleanupKeepsOnlyTheRecipesTheAnswerHolds) {
    for (int32_t uid : {1, 2, 3}) manager->AddRecipe(RecipeWith(uid));
    manager->AddCheckedIngredient(2, 1);
    // The answer holds 3, a null and 1 against the listed 1, 2, 3. The null is skipped, 2 goes
    // together with its ticks, and the survivors keep the list's order, not the answer's.
    auto answer = MakeList<Ref<Recipe>>();
    answer->push_back(std::make_shared<Recipe>(RecipeWith(3)));
    answer->push_back(nullptr);
    answer->push_back(std::make_shared<Recipe>(RecipeWith(1)));
    manager->CleanupSavedRecipes(answer);
    EXPECT_EQ(manager->GetSavedRecipes(), (Ticks{"1", "3"}));
    EXPECT_EQ(OnDisk("CheckedIngredients_2"), "<absent>");
    // An empty answer is taken at its word: no recipe is kept.
    manager->CleanupSavedRecipes(MakeList<Ref<Recipe>>());
    EXPECT_EQ(OnDisk("SavedRecipes"), "");
}

}  // namespace
}  // namespace ovf::test
