/*
 * Prepares sample records once and opens them in the normal details views, or places one extra
 * developer screen over itself. A sample button first hands its record to WWWManager as the
 * current one and then shows the view. The extra screens share one handle, developerScreen_, which
 * opening, hiding and going back all use, so at most one is open at a time.
 */
#include "app/device/DeveloperView.h"

#include "app/backend/www/WWWManager.h"
#include "app/core/ResourcesManager.h"
#include "app/device/AtTrackerView.h"
#include "app/device/DeveloperSamples.h"
#include "app/device/DeviceDeveloperScreens.h"
#include "app/device/LocalNotificationsView.h"
#include "app/ui/ViewsManager.h"

namespace ovf {

void DeveloperView::Init_() {
    AnimatedView::Init_();
    const Ref<Recipe> recipe = developer_samples::SampleRecipe();
    // The variants are copies because each gets a different video field; setting the fields on one
    // shared recipe would mix them. The copies are shallow, so a change inside a nested list or
    // record would show in all of them.
    recipeWithInteractiveVideo_ = recipe->ShallowCopy();
    recipeWithInteractiveVideo_->interactive_video_id = developer_samples::INTERACTIVE_VIDEO_ID;
    devRecipeWithInteractiveVideo_ = recipe->ShallowCopy();
    devRecipeWithInteractiveVideo_->interactive_video_id = developer_samples::DEV_INTERACTIVE_VIDEO_ID;
    recipeWithRegularVideo_ = recipe->ShallowCopy();
    recipeWithRegularVideo_->video_url = developer_samples::RegularVideoUrl();
    interactiveVideoPage_ = developer_samples::VideoPage();
}

// The views opened from here get no back rule of this view's: they go back as they otherwise would.
void DeveloperView::HandleRecipeWithInteractiveVideoButtonClicked() {
    // Set before ShowView, so the details view finds the right record when it opens. This button
    // goes through currentPage and the video view; the two below use currentRecipe and the recipe
    // view.
    WWWManager::Instance()->currentPage(interactiveVideoPage_);
    ViewsManager::Instance()->ShowView(VIDEO_DETAILS_VIEW, true);
}

void DeveloperView::HandleRecipeWithRegularVideoButtonClicked() {
    WWWManager::Instance()->currentRecipe(recipeWithRegularVideo_);
    ViewsManager::Instance()->ShowView(RECIPE_DETAILS_VIEW, true);
}

void DeveloperView::HandleDevInteractiveVideoButtonClicked() {
    WWWManager::Instance()->currentRecipe(devRecipeWithInteractiveVideo_);
    ViewsManager::Instance()->ShowView(RECIPE_DETAILS_VIEW, true);
}

void DeveloperView::HandleAtTrackerButtonClicked() { OpenDeveloperScreen_(AtTrackerView::RESOURCE_PATH); }

void DeveloperView::HandleLocalNotificationsButtonClicked() {
    OpenDeveloperScreen_(LocalNotificationsView::RESOURCE_PATH);
}

void DeveloperView::HandleGalleryButtonClicked() { OpenDeveloperScreen_(GalleryView::RESOURCE_PATH); }

void DeveloperView::HandleNativeSharingButtonClicked() { OpenDeveloperScreen_(NativeSharingView::RESOURCE_PATH); }

void DeveloperView::HandlePermissionButtonClicked() { OpenDeveloperScreen_(PermissionView::RESOURCE_PATH); }

void DeveloperView::OpenDeveloperScreen_(const char* resourcePath) {
    // The old screen goes first, even when the new one cannot be loaded; in that case no developer
    // screen is left open.
    CloseDeveloperScreen_();
    engine::Element* screen = ResourcesManager::Instance()->GetResourceInstance(resourcePath);
    if (screen == nullptr) return;
    // As a child of this view's element, the screen belongs to this view in the scene.
    screen->SetParent(&element());
    developerScreen_ = screen;
}

void DeveloperView::CloseDeveloperScreen_() {
    // The handle gives null when no screen was opened or it has already been destroyed, so this
    // may be called at any time.
    if (engine::Element* screen = developerScreen_.get()) engine::Destroy(screen);
    // Cleared at once, so developerScreenOpen is false right away, whenever the engine actually
    // removes the element.
    developerScreen_ = nullptr;
}

void DeveloperView::Hide() {
    // Closed along with the view, so that it is not still there when the view is shown again.
    CloseDeveloperScreen_();
    AnimatedView::Hide();
}

// No analytics event: the developer view is not part of the app's tracked use.
void DeveloperView::GoBack() {
    // With a screen open, the first back only closes it and a second one leaves this view.
    if (developerScreenOpen()) {
        CloseDeveloperScreen_();
        return;
    }
    ViewsManager& views = *ViewsManager::Instance();
    views.ShowView(views.GetBackViewForView(viewName()), false);
}

}  // namespace ovf
