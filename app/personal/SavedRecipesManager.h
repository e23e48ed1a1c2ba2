#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/core/Singleton.h"
#include "engine/loop/Event.h"

namespace ovf {

// The recipes the viewer keeps ("bewaarde recepten"), on the phone only. The ids live in the settings
// store under "SavedRecipesIDs" as decimal uids in the order they were saved, joined by one blank
// ("812 93 1204"); the list in memory is read once at start-up and written through on every change.
// Each recipe may carry a note under "Notes" + uid, which goes when the recipe is un-saved.
class SavedRecipesManager : public Singleton<SavedRecipesManager> {
  public:
    // (uid, saved): raised after a recipe was added (true) or removed (false).
    using SavedRecipeEvent = engine::Event<const std::string&, bool>;

    static constexpr int MAX_RECIPE_NOTES_LENGTH_ = 500;
    static constexpr const char* SAVED_RECIPES_IDS_ = "SavedRecipesIDs";
    static constexpr const char* NOTES_PREFIX_ = "Notes";
    static constexpr const char* SEPARATION_CHARACTER_ = " ";

    // Reads the stored list (start-up). Calling it again reads the store afresh.
    void Init() override;

    // Saved uids as decimal texts, oldest first, without duplicates.
    const std::vector<std::string>& savedRecipes() const { return savedRecipes_; }
    bool IsRecipeSaved(std::string_view uid) const;

    // Appends and stores the uid and raises OnRecipeSaved(uid, true); nothing when it is already saved.
    void AddIDToSavedRecipes(const std::string& uid);
    // Removes and stores the uid, deletes its note and raises OnRecipeSaved(uid, false); nothing when
    // it is not saved.
    void RemoveIDFromSavedRecipes(const std::string& uid);

    // Stores the note when it has at most MAX_RECIPE_NOTES_LENGTH_ UTF-16 units and answers true;
    // otherwise stores nothing, keeps the previous note and answers false (the notes popup tells the
    // viewer). Either way the recipe is saved.
    bool SaveRecipeNotes(const std::string& uid, const std::string& notes);
    void DeleteRecipeNotes(const std::string& uid);
    // The stored note, or empty text when there is none.
    std::string GetRecipeNotes(const std::string& uid) const;

    SavedRecipeEvent OnRecipeSaved;

  private:
    void SaveRecipes_();
    static std::string NotesKey_(std::string_view uid);

    std::vector<std::string> savedRecipes_;
};

}  // namespace ovf
