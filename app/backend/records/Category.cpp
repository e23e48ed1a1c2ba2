/*
 * Derives a category's icon id from its title and presents suggestions as an ordinary category
 * row.
 */
#include "app/backend/records/Category.h"

#include "app/backend/records/LanguageText.h"
#include "app/backend/records/TextCase.h"

namespace ovf {

std::string Category::titleAsID() const {
  std::string id = ToLowerUtf8(title);
  // Erases only the space character; hyphens and tabs stay in the id.
  std::erase(id, ' ');
  return id;
}

Ref<CategorizedRecipe> Suggestions::suggestionsAsCategorizedRecipe() const {
  auto row = std::make_shared<CategorizedRecipe>();
  row->category = std::make_shared<Category>();
  row->category->uid = Category::SUGGESTIONS_UID;
  row->category->title = RecordsLanguageText(MORE_FOOD_TEXT_ID);
  // Copies the pointer, so a missing list stays null in the row.
  row->recipes = recipes;
  return row;
}

}  // namespace ovf
