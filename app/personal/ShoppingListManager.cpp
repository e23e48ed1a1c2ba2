/*
 * Keeps the shopping list in two structures that must hold the same uids: savedRecipes_ gives the
 * order, checkedIngredients_ the ticks and the quick test for being listed. Init fills both from
 * the store, and AddRecipe and RemoveRecipe change both together. Uids and line indexes are
 * handled as decimal text throughout, the form in which they are stored, so lookups convert the
 * number first.
 */
#include "app/personal/ShoppingListManager.h"

#include <algorithm>

#include "app/personal/StoredList.h"
#include "engine/io/Prefs.h"

namespace ovf {

namespace {

// Lives as long as the program, because GetSavedCheckedIngredients hands out a reference to it.
const std::vector<std::string> NO_TICKS;

}  // namespace

void ShoppingListManager::Init() {
    engine::Prefs& prefs = engine::Prefs::Instance();
    savedRecipes_ = SplitStoredList(prefs.GetString(SAVED_RECIPES_SAVE_ID_, ""), SEPARATION_CHARACTER_);
    // On a repeated Init this drops the ticks of recipes that the store no longer lists; their
    // entries would otherwise still count as listed.
    checkedIngredients_.clear();
    for (const std::string& uid : savedRecipes_)
        checkedIngredients_[uid] = SplitStoredList(prefs.GetString(CheckedKey_(uid), ""), SEPARATION_CHARACTER_);
}

bool ShoppingListManager::IsRecipeListed(int32_t recipeID) const {
    return checkedIngredients_.count(std::to_string(recipeID)) != 0;
}

void ShoppingListManager::AddRecipe(const Recipe& recipe) {
    const std::string uid = std::to_string(recipe.uid);
    if (checkedIngredients_.count(uid) != 0) return;
    savedRecipes_.push_back(uid);
    // The empty entry matters: IsRecipeListed and the tick methods take its presence as the sign
    // that the recipe is listed.
    checkedIngredients_[uid] = {};
    SaveRecipes_();
}

void ShoppingListManager::RemoveRecipe(const Recipe& recipe) { RemoveRecipe(recipe.uid); }

void ShoppingListManager::RemoveRecipe(int32_t recipeID) {
    const std::string uid = std::to_string(recipeID);
    const auto found = std::find(savedRecipes_.begin(), savedRecipes_.end(), uid);
    if (found == savedRecipes_.end()) return;
    savedRecipes_.erase(found);
    checkedIngredients_.erase(uid);
    engine::Prefs& prefs = engine::Prefs::Instance();
    // The stored ticks must go too. AddRecipe does not write this key, so if the recipe were
    // listed again, the next Init would bring the old ticks back.
    prefs.DeleteKey(CheckedKey_(uid));
    prefs.Save();
    SaveRecipes_();
}

void ShoppingListManager::AddCheckedIngredient(int32_t recipeID, int ingredientIndex) {
    const std::string uid = std::to_string(recipeID);
    const auto list = checkedIngredients_.find(uid);
    // Looked up with find, since operator[] would insert an entry and so make an unlisted recipe
    // count as listed.
    if (list == checkedIngredients_.end()) return;
    const std::string index = std::to_string(ingredientIndex);
    std::vector<std::string>& checked = list->second;
    if (std::find(checked.begin(), checked.end(), index) != checked.end()) return;
    checked.push_back(index);
    // Only this recipe's ticks are written. With 3 ticked before and 0 now, the stored text goes
    // from "3" to "3_0".
    SaveCheckedIngredients_(uid, checked);
}

void ShoppingListManager::RemoveCheckedIngredient(int32_t recipeID, int ingredientIndex) {
    const std::string uid = std::to_string(recipeID);
    const auto list = checkedIngredients_.find(uid);
    if (list == checkedIngredients_.end()) return;
    std::vector<std::string>& checked = list->second;
    const auto found = std::find(checked.begin(), checked.end(), std::to_string(ingredientIndex));
    if (found == checked.end()) return;
    checked.erase(found);
    // Unticking the last line stores empty text, which Init reads back as no ticks.
    SaveCheckedIngredients_(uid, checked);
}

const std::vector<std::string>& ShoppingListManager::GetSavedCheckedIngredients(int32_t recipeID) const {
    // A recipe that is not (or no longer) listed has nothing ticked, rather than failing the lookup.
    const auto list = checkedIngredients_.find(std::to_string(recipeID));
    // Both branches are const vectors that outlive the call, so no temporary is made and the
    // reference stays good. One into the map lasts until that recipe is removed or Init runs
    // again.
    return list == checkedIngredients_.end() ? NO_TICKS : list->second;
}

bool ShoppingListManager::IsIngredientChecked(int32_t recipeID, int ingredientIndex) const {
    const std::vector<std::string>& checked = GetSavedCheckedIngredients(recipeID);
    return std::find(checked.begin(), checked.end(), std::to_string(ingredientIndex)) != checked.end();
}

void ShoppingListManager::CleanupSavedRecipes(const List<Ref<Recipe>>& validRecipes) {
    // A copy, because RemoveRecipe erases from savedRecipes_ while this loop is running.
    const std::vector<std::string> listed = savedRecipes_;
    for (const std::string& uid : listed) {
        // A recipe stays when one record has its uid in decimal; null records in the list match
        // nothing.
        const bool valid = validRecipes && std::any_of(validRecipes->begin(), validRecipes->end(), [&](const Ref<Recipe>& r) {
                               return r && std::to_string(r->uid) == uid;
                           });
        if (!valid) RemoveRecipe(std::stoi(uid));
    }
}

void ShoppingListManager::SaveRecipes_() {
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.SetString(SAVED_RECIPES_SAVE_ID_, JoinStoredList(savedRecipes_, SEPARATION_CHARACTER_));
    prefs.Save();
}

void ShoppingListManager::SaveCheckedIngredients_(const std::string& recipeIDString,
                                                  const std::vector<std::string>& checked) {
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.SetString(CheckedKey_(recipeIDString), JoinStoredList(checked, SEPARATION_CHARACTER_));
    prefs.Save();
}

std::string ShoppingListManager::CheckedKey_(const std::string& recipeIDString) {
    return std::string(CHECKED_INGREDIENTS_SAVE_ID_PREFIX_) + recipeIDString;
}

}  // namespace ovf
