/*
 * Shows two panels, one for sending in a recipe through a web page and one that leads to the photo
 * view, and lays them out by screen orientation. PrepareForShow sets the texts, places the panels
 * and subscribes to the current canvas's fitter, so that a refit places them again; Hide ends that
 * subscription. The web page is opened by functions installed through WebPageOpener, or by the
 * platform when there are none.
 */
#include "app/device/UploadView.h"

#include <cmath>

#include "app/core/LanguageTextIDs.h"
#include "app/core/Settings.h"
#include "app/device/AnalyticsManager.h"
#include "app/device/ViewParts.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Element.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace ovf {

namespace {

// Either function may be empty, so both are tested before they are called.
struct WebPages {
    std::function<void(const std::string&)> show;
    std::function<void()> cleanup;
};

WebPages& InstalledWebPages() {
    static WebPages pages;
    return pages;
}

engine::RectTransform* RectAt(engine::Element& root, std::string_view path) {
    return view_parts::Find<engine::RectTransform>(root, path);
}

// Sets the anchors before the offsets, as the offsets are distances from the anchors. A missing
// panel is skipped, so the other one is still placed.
void Place(engine::RectTransform* rect, engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 offsetMin,
           engine::Vector2 offsetMax) {
    if (rect == nullptr) return;
    rect->anchorMin(anchorMin);
    rect->anchorMax(anchorMax);
    rect->offsetMin(offsetMin);
    rect->offsetMax(offsetMax);
}

}  // namespace

// Replaces both functions together for every UploadView. Passing an empty showWebPage brings back
// opening through the platform.
void UploadView::WebPageOpener(std::function<void(const std::string&)> showWebPage, std::function<void()> cleanupWebPage) {
    InstalledWebPages() = {std::move(showWebPage), std::move(cleanupWebPage)};
}

void UploadView::Init_() {
    AnimatedView::Init_();
    engine::Element& root = element();
    uploadRecipePanel_ = RectAt(root, "CenterPanel/UploadRecipePanel");
    photoPanel_ = RectAt(root, "CenterPanel/PhotoPanel");
    uploadRecipeHeaderText_ = view_parts::Find<engine::Text>(root, "CenterPanel/UploadRecipePanel/HeaderText");
    uploadRecipeButtonText_ = view_parts::Find<engine::Text>(root, "CenterPanel/UploadRecipePanel/UploadRecipeButton/Text");
    photoHeaderText_ = view_parts::Find<engine::Text>(root, "CenterPanel/PhotoPanel/HeaderText");
    photoButtonText_ = view_parts::Find<engine::Text>(root, "CenterPanel/PhotoPanel/PhotoButton/Text");
    // Has to be read here, before the first layout: AdjustLayoutForOrientation_ overwrites
    // offsetMin, and in landscape it sets the upload panel's to zero, so a later reading would
    // lose the gap.
    if (engine::RectTransform* upload = uploadRecipePanel_.get()) panelOffset_ = std::fabs(upload->offsetMin().y);
}

void UploadView::PrepareForShow() {
    View::PrepareForShow();
    view_parts::SetText(uploadRecipeHeaderText_, view_parts::Text(LanguageTextIDs::UPLOAD_RECIPE_TITLE));
    view_parts::SetText(uploadRecipeButtonText_, view_parts::Text(LanguageTextIDs::UPLOAD_RECIPE_BUTTON_TEXT));
    view_parts::SetText(photoHeaderText_, view_parts::Text(LanguageTextIDs::PHOTO_TITLE));
    view_parts::SetText(photoButtonText_, view_parts::Text(LanguageTextIDs::PHOTO_BUTTON_TEXT));
    AdjustLayoutForOrientation_();
    // The view may be prepared again without a Hide, or on another canvas. Leaving the old fitter
    // first keeps it at one subscription, so a refit is handled once.
    if (CanvasFitter* old = refitSource_.get()) old->OnCanvasRefit.Remove(this, &UploadView::HandleCanvasRefit_);
    ViewsCanvas* canvas = ViewsManager::Instance()->currentViewsCanvas();
    // Without a canvas the handle stays empty and the view simply does not follow refits.
    refitSource_ = canvas ? canvas->canvasFitter() : nullptr;
    if (CanvasFitter* fitter = refitSource_.get()) fitter->OnCanvasRefit.Add(this, &UploadView::HandleCanvasRefit_);
    HandlePrepareForShowCompleted_();
}

void UploadView::Hide() {
    // Called on every Hide when installed, whether or not a page was opened from this view.
    if (InstalledWebPages().cleanup) InstalledWebPages().cleanup();
    if (CanvasFitter* fitter = refitSource_.get()) fitter->OnCanvasRefit.Remove(this, &UploadView::HandleCanvasRefit_);
    // Forgets the fitter, so that the next PrepareForShow does not unsubscribe from it a second
    // time.
    refitSource_ = nullptr;
    AnimatedView::Hide();
}

void UploadView::GoBack() { GoBackToBackView_(); }

// Gives each panel half of the parent and pulls it back from the shared middle by panelOffset_.
// With an offset of 20 the gap between the panels is 40 in either orientation.
void UploadView::AdjustLayoutForOrientation_() {
    const float o = panelOffset_;
    engine::RectTransform* upload = uploadRecipePanel_.get();
    engine::RectTransform* photo = photoPanel_.get();
    // Only a screen wider than it is high counts as landscape; a square one gets the stacked
    // layout.
    if (engine::Screen::width() > engine::Screen::height()) {
        // Side by side: the upload panel ends o before the middle and the photo panel starts o
        // after it.
        Place(upload, {0, 0}, {0.5f, 1}, {0, 0}, {-o, 0});
        Place(photo, {0.5f, 0}, {1, 1}, {o, 0}, {0, 0});
    } else {
        // Stacked: the upload panel takes the half with y from 0.5 to 1, its lower bound raised by
        // o, and the photo panel's upper bound is lowered by o.
        Place(upload, {0, 0.5f}, {1, 1}, {0, o}, {0, 0});
        Place(photo, {0, 0}, {1, 0.5f}, {0, 0}, {0, -o});
    }
}

void UploadView::HandleCanvasRefit_() { AdjustLayoutForOrientation_(); }

// Logs and tracks the click before opening the address, so it is counted whichever way the page
// opens.
void UploadView::HandleUploadRecipeButtonClicked() {
    LogViewButton_("UploadRecipeButton");
    AnalyticsManager::TrackClick("mediapagina", "", "", "stuur_je_foto");
    const std::string& address = Settings::UPLOAD_RECIPE_URL();
    if (InstalledWebPages().show)
        InstalledWebPages().show(address);
    else
        engine::Platform::OpenURL(address);
}

void UploadView::HandlePhotoButtonClicked() {
    LogViewButton_("PhotoButton");
    ViewsManager& views = *ViewsManager::Instance();
    // Set before ShowView, with this view's own name, so that the photo view leads back here.
    views.SetBackViewForView(PHOTO_VIEW, viewName());
    views.ShowView(PHOTO_VIEW, true);
}

}  // namespace ovf
