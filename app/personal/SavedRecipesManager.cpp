#include "app/personal/SavedRecipesManager.h"

#include <algorithm>

#include "engine/io/Prefs.h"

namespace ovf {

void SavedRecipesManager::Init() {
    savedRecipes_.clear();
    const std::string stored = engine::Prefs::Instance().GetString(SAVED_RECIPES_IDS_, "");
    const std::string_view separator = SEPARATION_CHARACTER_;
    std::string_view rest = stored;
    while (!rest.empty()) {
        const std::size_t at = rest.find(separator);
        const std::string_view piece = rest.substr(0, at);
        // Only this manager writes the key, with single blanks; a doubled blank or a repeated id in a
        // damaged value would otherwise become a saved recipe without an id, or a duplicate.
        if (!piece.empty() && !IsRecipeSaved(piece)) savedRecipes_.emplace_back(piece);
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + separator.size());
    }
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
    prefs.DeleteKey(NotesKey_(uid));
    prefs.Save();
    OnRecipeSaved.Raise(uid, false);
}

void SavedRecipesManager::SaveRecipes_() {
    std::string joined;
    for (const std::string& uid : savedRecipes_) {
        if (!joined.empty()) joined += SEPARATION_CHARACTER_;
        joined += uid;
    }
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.SetString(SAVED_RECIPES_IDS_, joined);
    prefs.Save();
}

std::string SavedRecipesManager::NotesKey_(std::string_view uid) {
    return std::string(NOTES_PREFIX_) + std::string(uid);
}

}  // namespace ovf
