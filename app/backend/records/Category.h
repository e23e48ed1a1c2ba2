#pragma once

#include "app/backend/records/Common.h"

namespace ovf {

struct Recipe;

struct Category {
  // Pseudo-categories the app adds itself.
  static constexpr int32_t BAKE_VIDEOS_UID = 0;
  static constexpr int32_t SUGGESTIONS_UID = -1;
  static constexpr int32_t TOP_RATED_UID = -2;

  int32_t uid = 0;
  RecordText title;

  // The title in lower case with its blanks removed: "Oud en nieuw" gives "oudennieuw". Category icons
  // are named by it.
  std::string titleAsID() const;

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("uid", &Category::uid), json::Field("title", &Category::title));
  }
};

// A row of recipes under a category heading.
struct CategorizedRecipe {
  Ref<Category> category;
  List<Ref<Recipe>> recipes;

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("category", &CategorizedRecipe::category),
                           json::Field("recipes", &CategorizedRecipe::recipes));
  }
};

// Recipes related to a recipe, shown as an extra row.
struct Suggestions {
  List<Ref<Recipe>> recipes;

  // A row with the pseudo-category −1 titled with the "MoreFood" text, holding this record's own list
  // (shared, not copied).
  Ref<CategorizedRecipe> suggestionsAsCategorizedRecipe() const;

  static constexpr auto Fields() { return std::make_tuple(json::Field("recipes", &Suggestions::recipes)); }
};

// A tag of article and video pages. It travels in search requests too, where a tag the app makes
// with only its uid must leave the title out of the body, so the title tells missing from empty.
struct Tag {
  int32_t uid = 0;
  std::optional<std::string> title;

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("uid", &Tag::uid), json::Field("title", &Tag::title));
  }
};

}  // namespace ovf
