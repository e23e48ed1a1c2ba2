/*
 * Moves the screen between the full-screen video canvas and a views canvas. Both are looked up
 * through ViewsManager on every call and no pointer is kept, so a change of current canvas is
 * picked up by the next call. Each lookup gives null while the manager does not exist, and the
 * show and hide methods then do nothing.
 */
#include "app/video/ViewsVideoCanvases.h"

#include "app/core/CorvelUtils.h"
#include "app/ui/ViewsManager.h"
#include "app/video/VideoCanvas.h"

namespace ovf {

namespace {

// The current canvas wins whatever its type; the PORTRAIT one is only the fallback when none is
// current.
ViewsCanvas* PortraitViewsCanvas() {
    if (!ViewsManager::Exists()) return nullptr;
    ViewsManager* views = ViewsManager::Instance();
    if (ViewsCanvas* current = views->currentViewsCanvas()) return current;
    return views->viewsCanvas(CanvasType::PORTRAIT);
}

}  // namespace

engine::Element* ViewsVideoCanvases::VideoCanvasElement() {
    if (!ViewsManager::Exists()) return nullptr;
    VideoCanvasBase* canvas = ViewsManager::Instance()->videoCanvas();
    return canvas != nullptr ? canvas->videoHolder() : nullptr;
}

namespace {

VideoCanvasBase* TheVideoCanvas() {
    return ViewsManager::Exists() ? ViewsManager::Instance()->videoCanvas() : nullptr;
}

}  // namespace

void ViewsVideoCanvases::ShowVideoCanvas() {
    VideoCanvasBase* canvas = TheVideoCanvas();
    if (canvas == nullptr) return;
    canvas->Show();
    // The plain canvas of a scene without the video canvas's own fitting still turns the screen.
    if (dynamic_cast<VideoCanvas*>(canvas) == nullptr) CorvelUtils::SetAllowedOrientation(false, true);
}

void ViewsVideoCanvases::HideVideoCanvas() {
    if (VideoCanvasBase* canvas = TheVideoCanvas()) canvas->Hide();
}

void ViewsVideoCanvases::ShowPortraitViewsCanvas() {
    // Showing the views canvas restores its own orientations.
    if (ViewsCanvas* canvas = PortraitViewsCanvas()) canvas->Show();
}

void ViewsVideoCanvases::HidePortraitViewsCanvas() {
    if (ViewsCanvas* canvas = PortraitViewsCanvas()) canvas->Hide();
}

}  // namespace ovf
