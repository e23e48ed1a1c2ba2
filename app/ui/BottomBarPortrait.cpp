#include "app/ui/BottomBarPortrait.h"

#include "app/ui/UiAnalytics.h"
#include "app/ui/View.h"
#include "app/ui/ViewsManager.h"

namespace ovf {

namespace {

// The section buttons in bar order with the view each one selects.
constexpr std::array<std::pair<const char*, const char*>, 5> SECTIONS{{
    {"HomeButton", View::MAIN_MENU_VIEW},
    {"VideosButton", View::VIDEOS_VIEW},
    {"ArticlesButton", View::ARTICLES_VIEW},
    {"SavedRecipesButton", View::SAVED_RECIPES_VIEW},
    {"UploadButton", View::UPLOAD_VIEW},
}};

}  // namespace

void BottomBarButton::Init() {
    normalIcon_ = element().Find("NormalIcon");
    selectedIcon_ = element().Find("SelectedIcon");
    button_ = GetComponent<engine::Button>();
}

void BottomBarButton::DisplayAsSelected(bool selected) {
    if (auto* normal = normalIcon_.get()) normal->SetActive(!selected);
    if (auto* chosen = selectedIcon_.get()) chosen->SetActive(selected);
    if (auto* button = button_.get()) button->interactable(!selected);
}

void BottomBarPortrait::Init() {
    for (std::size_t i = 0; i < SECTIONS.size(); ++i) {
        engine::Element* found = element().Find(std::string("Buttons/") + SECTIONS[i].first);
        BottomBarButton* button = found ? found->GetComponent<BottomBarButton>() : nullptr;
        buttons_[i] = button;
        if (button) button->Init();
    }
}

void BottomBarPortrait::ToggleAllButtons(bool active) {
    for (auto& button : buttons_)
        if (BottomBarButton* b = button.get()) b->element().SetActive(active);
}

void BottomBarPortrait::PrepareForViewTransition(const std::string& viewToBeShown) {
    for (std::size_t i = 0; i < SECTIONS.size(); ++i)
        if (BottomBarButton* b = buttons_[i].get()) b->DisplayAsSelected(viewToBeShown == SECTIONS[i].second);
}

void BottomBarPortrait::OpenSection_(const char* suffix, const char* target) {
    ViewsManager& views = *ViewsManager::Instance();
    const std::string current = views.currentView() ? views.currentView()->viewName() : std::string();
    UiAnalytics::LogButtonClicked("View." + current + suffix);
    views.SetBackViewForView(target, current);
    views.ShowView(target, true);
}

void BottomBarPortrait::HandleHomeButtonClicked() { OpenSection_(".HomeButton", View::MAIN_MENU_VIEW); }
void BottomBarPortrait::HandleVideosButtonClicked() { OpenSection_(".VideosButton", View::VIDEOS_VIEW); }
void BottomBarPortrait::HandleArticlesButtonClicked() { OpenSection_(".ArticlesButton", View::ARTICLES_VIEW); }
void BottomBarPortrait::HandleSavedRecipesButtonClicked() { OpenSection_(".SavedRecipesButton", View::SAVED_RECIPES_VIEW); }
void BottomBarPortrait::HandleUploadButtonClicked() { OpenSection_(".UploadButton", View::UPLOAD_VIEW); }
void BottomBarPortrait::HandleSettingsButtonClicked() { OpenSection_(".SettingsButton", View::SETTINGS_VIEW); }

}  // namespace ovf
