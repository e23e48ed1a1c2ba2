#include "app/video/ViewsVideoCanvases.h"

#include "app/core/CorvelUtils.h"
#include "app/ui/ViewsManager.h"

namespace ovf {

namespace {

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
    return canvas != nullptr ? &canvas->element() : nullptr;
}

void ViewsVideoCanvases::ShowVideoCanvas() {
    engine::Element* canvas = VideoCanvasElement();
    if (canvas == nullptr) return;
    canvas->SetActive(true);
    CorvelUtils::SetAllowedOrientation(false, true);
}

void ViewsVideoCanvases::HideVideoCanvas() {
    if (engine::Element* canvas = VideoCanvasElement()) canvas->SetActive(false);
}

void ViewsVideoCanvases::ShowPortraitViewsCanvas() {
    // Showing the views canvas restores its own orientations.
    if (ViewsCanvas* canvas = PortraitViewsCanvas()) canvas->Show();
}

void ViewsVideoCanvases::HidePortraitViewsCanvas() {
    if (ViewsCanvas* canvas = PortraitViewsCanvas()) canvas->Hide();
}

}  // namespace ovf
