#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/backend/records/Records.h"

namespace ovf {

// The moves every tile, card and button of the content screens makes: log the tap, hand the content to
// the target through WWWManager, make the current view the target's back view and show the target with
// the visited back views reset.
class ScreenNavigation {
  public:
    static std::string CurrentViewName();
    // Logs the button event "View." + current view name + "." + element.
    static void LogButton(const std::string& element);

    // The current view becomes the target's back view; the target is shown with the visited back views
    // reset.
    static void OpenView(const std::string& target);
    static void OpenRecipe(Ref<Recipe> recipe);
    // A recipe or page known only by its uid: the details view fetches the full record.
    static void OpenRecipe(int32_t uid);
    static void OpenPage(int32_t uid, std::string_view type);
    // The search of a category: uid 0 stands for the recipes with a bake video, any other uid (the
    // top-rated -2 included) goes into the categories.
    static Ref<RequestSearch> CategorySearch(int32_t uid);
    static void OpenSearchResults(Ref<RequestSearch> request, std::string searchString);
};

}  // namespace ovf
