#include "app/core/AppPartners.h"

#include "app/personal/SavedRecipesManager.h"

namespace ovf {

std::vector<std::string> AppPartners::savedRecipes() const {
    return SavedRecipesManager::Instance()->savedRecipes();
}

}  // namespace ovf
