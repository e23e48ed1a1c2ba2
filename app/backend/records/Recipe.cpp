/*
 * Clones a recipe through its implicit copy constructor, member by member.
 */
#include "app/backend/records/Recipe.h"

namespace ovf {

Ref<Recipe> Recipe::ShallowCopy() const { return std::make_shared<Recipe>(*this); }

}  // namespace ovf
