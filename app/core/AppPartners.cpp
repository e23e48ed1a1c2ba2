#include "app/core/AppPartners.h"

#include "app/personal/SavedRecipesManager.h"
#include "app/personal/ShoppingListManager.h"

namespace ovf {

std::vector<std::string> AppPartners::savedRecipes() const {
    return SavedRecipesManager::Instance()->savedRecipes();
}

void AppPartners::CleanupSavedRecipes(const List<Ref<Recipe>>& recipes) {
    ShoppingListManager::Instance()->CleanupSavedRecipes(recipes);
}

}  // namespace ovf
