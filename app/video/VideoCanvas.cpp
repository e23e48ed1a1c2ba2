/*
 * Shows and hides the full-screen video canvas: Init sets up the fitter, popup layer and loading
 * overlay, Show activates, fits and sets the orientation, and Hide deactivates and raises
 * OnHideCompleted.
 */
#include "app/video/VideoCanvas.h"

#include "app/core/CorvelUtils.h"
#include "app/ui/LoadingOverlay.h"
#include "app/ui/PopupsUIRoot.h"

namespace ovf {

void VideoCanvas::Init() {
    VideoCanvasBase::Init();
    canvasGroup_ = GetComponent<engine::CanvasGroup>();
    canvasFitter_ = GetComponent<CanvasFitter>();
    if (CanvasFitter* fitter = canvasFitter_.get()) fitter->Init_();
    if (auto* popups = element().GetComponentInChildren<PopupsUIRoot>(true)) popups->Init();
    if (engine::Element* loading = element().Find("LoadingOverlay"))
        if (auto* overlay = loading->GetComponent<LoadingOverlay>()) overlay->Init();
}

void VideoCanvas::Show() {
    element().SetActive(true);
    if (CanvasFitter* fitter = canvasFitter_.get()) fitter->Show();
    CorvelUtils::SetAllowedOrientation(false, true);
}

void VideoCanvas::Hide() {
    element().SetActive(false);
    // Raised after the deactivation, so listeners find the canvas already inactive.
    OnHideCompleted.Raise();
}

engine::Element* VideoCanvas::videoHolder() const {
    engine::Element* holder = element().Find(VIDEO_HOLDER);
    // In a layout without the holder, the canvas element itself takes its place.
    return holder != nullptr ? holder : &element();
}

}  // namespace ovf
