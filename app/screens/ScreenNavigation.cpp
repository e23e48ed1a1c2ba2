#include "app/screens/ScreenNavigation.h"

#include "app/backend/records/Category.h"
#include "app/backend/www/WWWManager.h"
#include "app/ui/UiAnalytics.h"
#include "app/ui/View.h"
#include "app/ui/ViewsManager.h"

namespace ovf {

std::string ScreenNavigation::CurrentViewName() {
    if (!ViewsManager::Exists()) return {};
    View* view = ViewsManager::Instance()->currentView();
    return view ? view->viewName() : std::string();
}

void ScreenNavigation::LogButton(const std::string& element) {
    UiAnalytics::LogButtonClicked("View." + CurrentViewName() + "." + element);
}

void ScreenNavigation::OpenView(const std::string& target) {
    ViewsManager& views = *ViewsManager::Instance();
    const std::string current = CurrentViewName();
    // A page opened from a page of its own kind keeps the way back of the first one: the view made its
    // own back view would lead back to itself for ever. Recipes keep a trail of their own.
    if (target != current || target == View::RECIPE_DETAILS_VIEW) views.SetBackViewForView(target, current);
    views.ShowView(target, true);
}

void ScreenNavigation::OpenRecipe(Ref<Recipe> recipe) {
    WWWManager::Instance()->currentRecipe(std::move(recipe));
    OpenView(View::RECIPE_DETAILS_VIEW);
}

void ScreenNavigation::OpenRecipe(int32_t uid) {
    auto recipe = std::make_shared<Recipe>();
    recipe->uid = uid;
    OpenRecipe(std::move(recipe));
}

void ScreenNavigation::OpenPage(int32_t uid, std::string_view type) {
    auto page = std::make_shared<Page>();
    page->uid = uid;
    page->type = std::string(type);
    WWWManager::Instance()->currentPage(std::move(page));
    OpenView(type == Page::TYPE_VIDEO ? View::VIDEO_DETAILS_VIEW : View::ARTICLE_DETAILS_VIEW);
}

Ref<RequestSearch> ScreenNavigation::CategorySearch(int32_t uid) {
    auto request = std::make_shared<RequestSearch>();
    if (uid != Category::BAKE_VIDEOS_UID)
        request->categories->push_back(uid);
    else
        request->instructional_video = true;
    return request;
}

void ScreenNavigation::OpenSearchResults(Ref<RequestSearch> request, std::string searchString) {
    WWWManager& www = *WWWManager::Instance();
    www.lastSearchRequest(std::move(request));
    www.lastSearchString(std::move(searchString));
    OpenView(View::SEARCH_RESULTS_VIEW);
}

}  // namespace ovf
