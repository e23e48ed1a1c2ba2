#pragma once

// The recipe categories that have an icon of their own. CategoriesManager, the singleton the app
// reaches them through, derives from this class; the logic lives here so that it needs no scene.

#include <string>
#include <string_view>
#include <vector>

namespace ovf {

class CategoriesIds {
 public:
  // The icon of a category without one of its own.
  static constexpr std::string_view DEFAULT_CATEGORY_ID = "default";

  // Fills the list of category ids (Category::titleAsID values) that have an icon.
  void Init();

  const std::vector<std::string>& availableCategoryIDs() const { return availableCategoryIDs_; }

 private:
  std::vector<std::string> availableCategoryIDs_;
};

}  // namespace ovf
