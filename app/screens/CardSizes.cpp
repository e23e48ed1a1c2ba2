#include "app/screens/CardSizes.h"

#include <cmath>

#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "app/video/VideoManager.h"
#include "engine/ui/Screen.h"

namespace ovf::card_sizes {

float TopPanelHeight(float canvasWidth, bool landscape, bool videoPlaying) {
    if (landscape) return LANDSCAPE_TOP_PANEL_HEIGHT;
    // In single precision, as the layout computes it: 1080 / 1.4545455 is exactly 742.5 there, and the
    // half goes to the even neighbour (the default rounding mode).
    const float aspect = videoPlaying ? ASPECT_VIDEO : ASPECT_PICTURE;
    const float height = canvasWidth / aspect;
    return std::nearbyint(height);
}

float LandscapeInset(float canvasWidth) { return (canvasWidth - LANDSCAPE_CENTER_WIDTH) / 2; }

CanvasFitter* CurrentCanvasFitter() {
    if (!ViewsManager::Exists()) return nullptr;
    ViewsCanvas* canvas = ViewsManager::Instance()->currentViewsCanvas();
    return canvas ? canvas->canvasFitter() : nullptr;
}

bool Landscape() { return engine::Screen::width() > engine::Screen::height(); }

float CanvasWidth() {
    CanvasFitter* fitter = CurrentCanvasFitter();
    return fitter ? fitter->canvasSize().x : 0;
}

void Apply(engine::LayoutElement* topPanel, engine::RectTransform* centrePanel, bool videoPlaying) {
    const bool landscape = Landscape();
    const float width = CanvasWidth();
    if (topPanel != nullptr) topPanel->preferredHeight(TopPanelHeight(width, landscape, videoPlaying));
    if (centrePanel != nullptr) {
        const float inset = landscape ? LandscapeInset(width) : 0;
        centrePanel->offsetMin({inset, centrePanel->offsetMin().y});
        centrePanel->offsetMax({-inset, centrePanel->offsetMax().y});
    }
    if (VideoManager::Exists()) VideoManager::Instance()->AdjustPortraitPlayerScale();
}

void TintPanel(engine::Image* panel, const std::vector<engine::Color>& colors, int colorIndex) {
    if (panel == nullptr || colors.empty() || colorIndex < 0) return;
    panel->color(colors[static_cast<std::size_t>(colorIndex) % colors.size()]);
}

}  // namespace ovf::card_sizes
