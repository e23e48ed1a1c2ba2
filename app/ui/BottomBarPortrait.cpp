/*
 * Drives the portrait bottom bar. A tap goes through OpenViewFromBar to the views manager, while
 * PrepareForViewTransition, given the next view's name, moves the selected look to that section.
 * UpdateNewIndicators sets the "new" badges and asks NewContentSource when the home view is named.
 * Init must come first, because the other methods work on the handles it fills; parts the scene
 * lacks are skipped.
 */
#include "app/ui/BottomBarPortrait.h"

#include "app/ui/NewContentSource.h"
#include "app/ui/View.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

namespace {

BottomBarButton* SectionButton(engine::Element& bar, const char* name) {
    engine::Element* found = bar.Find(name);
    return found ? found->GetComponent<BottomBarButton>() : nullptr;
}

}  // namespace

void BottomBarButton::Init() {
    normalIcon_ = element().Find("NormalIcon");
    selectedIcon_ = element().Find("SelectedIcon");
    button_ = GetComponent<engine::Button>();
}

void BottomBarButton::DisplayAsSelected(bool selected) {
    if (auto* normal = normalIcon_.get()) normal->SetActive(!selected);
    if (auto* chosen = selectedIcon_.get()) chosen->SetActive(selected);
    // The selected section's button stops taking taps, so the view already shown cannot be opened
    // again from it.
    if (auto* button = button_.get()) button->interactable(!selected);
}

void BottomBarPortrait::Init() {
    homeButton_ = SectionButton(element(), "HomeButton");
    videosButton_ = SectionButton(element(), "VideosButton");
    articlesButton_ = SectionButton(element(), "ArticlesButton");
    savedRecipesButton_ = SectionButton(element(), "SavedRecipesButton");
    uploadButton_ = SectionButton(element(), "UploadButton");
    newIndicatorVideos_ = element().Find("VideosButton/NewIndicator");
    newIndicatorArticles_ = element().Find("ArticlesButton/NewIndicator");
    // buttons_() reads the handles, so this loop has to follow the assignments above.
    for (BottomBarButton* button : buttons_())
        if (button) button->Init();
}

std::array<BottomBarButton*, 5> BottomBarPortrait::buttons_() const {
    return {homeButton_.get(), videosButton_.get(), articlesButton_.get(), savedRecipesButton_.get(), uploadButton_.get()};
}

void BottomBarPortrait::ToggleAllButtons(bool active) {
    // The badges are children of their section buttons and go with them; the background and
    // divider are switched separately below.
    for (BottomBarButton* button : buttons_())
        if (button) button->element().SetActive(active);
    if (auto* background = GetComponent<engine::Image>()) background->enabled(active);
    if (engine::Element* divider = element().Find("Divider")) divider->SetActive(active);
}

void BottomBarPortrait::PrepareForViewTransition(const std::string& viewToBeShown) {
    // The looks are cleared first, so at most one button ends up selected. A view without a
    // section button, such as the settings view, leaves none selected.
    for (BottomBarButton* button : buttons_())
        if (button) button->DisplayAsSelected(false);
    BottomBarButton* selected = nullptr;
    if (viewToBeShown == View::MAIN_MENU_VIEW) {
        selected = homeButton_.get();
    } else if (viewToBeShown == View::VIDEOS_VIEW) {
        selected = videosButton_.get();
    } else if (viewToBeShown == View::ARTICLES_VIEW) {
        selected = articlesButton_.get();
    } else if (viewToBeShown == View::SAVED_RECIPES_VIEW) {
        selected = savedRecipesButton_.get();
    } else if (viewToBeShown == View::UPLOAD_VIEW) {
        selected = uploadButton_.get();
    }
    if (selected) selected->DisplayAsSelected(true);
    // Opening a list clears its badge here. Home is left out, so a transition to it does not
    // refresh the badges; that takes a separate call of UpdateNewIndicators.
    if (viewToBeShown == View::VIDEOS_VIEW || viewToBeShown == View::ARTICLES_VIEW) UpdateNewIndicators(viewToBeShown);
}

void BottomBarPortrait::UpdateNewIndicators(const std::string& viewToUpdateFor) {
    if (viewToUpdateFor == View::MAIN_MENU_VIEW) {
        const NewContentSource& source = NewContentSource::Current();
        ToggleNewIndicator_(newIndicatorVideos_.get(), source.VideosUpdatedSinceLastDisplay());
        ToggleNewIndicator_(newIndicatorArticles_.get(), source.ArticlesUpdatedSinceLastDisplay());
    } else if (viewToUpdateFor == View::VIDEOS_VIEW) {
        ToggleNewIndicator_(newIndicatorVideos_.get(), false);
    } else if (viewToUpdateFor == View::ARTICLES_VIEW) {
        ToggleNewIndicator_(newIndicatorArticles_.get(), false);
    }
}

void BottomBarPortrait::ToggleNewIndicator_(engine::Element* indicator, bool display) {
    auto* rect = indicator ? indicator->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) return;
    // A scale tween still running from an earlier call is stopped, or both would write the same
    // scale.
    engine::Tweens::Stop(rect);
    // A hidden badge is scaled to zero, not switched off. OutBack overshoots 1 slightly before
    // settling, and InBack swells a little before shrinking.
    const float scale = display ? 1.0f : 0.0f;
    engine::Tweens::Scale(rect, {scale, scale, 1}, NEW_INDICATOR_ANIMATION_DURATION_)
        .ease(display ? engine::Ease::OutBack : engine::Ease::InBack);
}

void BottomBarPortrait::HandleHomeButtonClicked() { OpenViewFromBar(".HomeButton", View::MAIN_MENU_VIEW); }
void BottomBarPortrait::HandleVideosButtonClicked() { OpenViewFromBar(".VideosButton", View::VIDEOS_VIEW); }
void BottomBarPortrait::HandleArticlesButtonClicked() { OpenViewFromBar(".ArticlesButton", View::ARTICLES_VIEW); }
void BottomBarPortrait::HandleSavedRecipesButtonClicked() { OpenViewFromBar(".SavedRecipesButton", View::SAVED_RECIPES_VIEW); }
void BottomBarPortrait::HandleUploadButtonClicked() { OpenViewFromBar(".UploadButton", View::UPLOAD_VIEW); }
// Settings has no entry in buttons_(), so it gets no selected look and ToggleAllButtons does not
// switch it itself.
void BottomBarPortrait::HandleSettingsButtonClicked() { OpenViewFromBar(".SettingsButton", View::SETTINGS_VIEW); }

}  // namespace ovf
