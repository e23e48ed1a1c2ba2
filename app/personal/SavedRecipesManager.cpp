/*
 * Mirrors an ordered list of recipe uids between memory and the settings store. A change goes to
 * memory first, then to the store, and is announced last, so a listener that asks IsRecipeSaved
 * gets the new answer. Init has to run before the first change, because SaveRecipes_ writes the
 * whole list and would otherwise replace the stored one with what little is in memory.
 */
#include "app/personal/SavedRecipesManager.h"

#include <algorithm>

#include "app/personal/StoredList.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/widgets/InputField.h"

namespace ovf {

void SavedRecipesManager::Init() {
    savedRecipes_ = SplitStoredList(engine::Prefs::Instance().GetString(SAVED_RECIPES_IDS_, ""), SEPARATION_CHARACTER_);
}

bool SavedRecipesManager::IsRecipeSaved(std::string_view uid) const {
    return std::find(savedRecipes_.begin(), savedRecipes_.end(), uid) != savedRecipes_.end();
}

void SavedRecipesManager::AddIDToSavedRecipes(const std::string& uid) {
    if (IsRecipeSaved(uid)) return;
    savedRecipes_.push_back(uid);
    SaveRecipes_();
    OnRecipeSaved.Raise(uid, true);
}

void SavedRecipesManager::RemoveIDFromSavedRecipes(const std::string& uidIn) {
    // A copy: the caller may hand in an entry of the list itself, which the erase below ends.
    const std::string uid = uidIn;
    const auto found = std::find(savedRecipes_.begin(), savedRecipes_.end(), uid);
    if (found == savedRecipes_.end()) return;
    savedRecipes_.erase(found);
    SaveRecipes_();
    // The note goes with the recipe.
    engine::Prefs& prefs = engine::Prefs::Instance();
    // Deleted before the event is raised, so a listener that asks for the note already gets empty
    // text.
    prefs.DeleteKey(NotesKey_(uid));
    prefs.Save();
    OnRecipeSaved.Raise(uid, false);
}

void SavedRecipesManager::SaveRecipes_() {
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.SetString(SAVED_RECIPES_IDS_, JoinStoredList(savedRecipes_, SEPARATION_CHARACTER_));
    prefs.Save();
}

bool SavedRecipesManager::SaveRecipeNotes(const std::string& uid, const std::string& notes) {
    // The limit is inclusive and counts UTF-16 units, in which a character outside the basic
    // plane, such as an emoji, takes two: 498 letters and one emoji make 500 and fit, 499 and one
    // emoji make 501 and do not.
    const bool fits = engine::Utf16Length(notes) <= static_cast<std::size_t>(MAX_RECIPE_NOTES_LENGTH_);
    if (fits) {
        engine::Prefs& prefs = engine::Prefs::Instance();
        // Stored before the uid is added below, so a listener to OnRecipeSaved can already read
        // the new note.
        prefs.SetString(NotesKey_(uid), notes);
        prefs.Save();
    }
    // Writing a note, even one refused, keeps the recipe.
    AddIDToSavedRecipes(uid);
    return fits;
}

// The recipe itself stays saved, and no event is raised.
void SavedRecipesManager::DeleteRecipeNotes(const std::string& uid) {
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.DeleteKey(NotesKey_(uid));
    prefs.Save();
}

std::string SavedRecipesManager::GetRecipeNotes(const std::string& uid) const {
    return engine::Prefs::Instance().GetString(NotesKey_(uid), "");
}

std::string SavedRecipesManager::NotesKey_(std::string_view uid) {
    return std::string(NOTES_PREFIX_) + std::string(uid);
}

}  // namespace ovf
