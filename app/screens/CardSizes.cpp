/*
 * Works out the height of a card's picture area and the side insets of its centre panel, and
 * writes both to the layout. Apply is the entry point that ties the rest together: it reads the
 * orientation from the screen and the sizes from the current canvas fitter, passes them through
 * the two pure calculations and sets the results. Nothing is stored here, so Apply has to run
 * again after the canvas or the video state changes.
 */
#include "app/screens/CardSizes.h"

#include <algorithm>
#include <cmath>

#include "app/ui/BarsFitter.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "app/video/VideoManager.h"
#include "engine/ui/Screen.h"

namespace ovf::card_sizes {

// Sideways, a view height of 500 gives 325, while 800 would give 520 and is held to 400. Upright,
// a playing video on a 1080 wide canvas gives 607.5, which rounds to 608.
float TopPanelHeight(float canvasWidth, bool landscape, bool videoPlaying, float viewHeight) {
    if (landscape) {
        if (viewHeight <= 0) return LANDSCAPE_TOP_PANEL_HEIGHT;
        return std::min(LANDSCAPE_TOP_PANEL_HEIGHT, std::nearbyint(viewHeight * LANDSCAPE_VIEW_SHARE));
    }
    // In single precision, as the layout computes it: 1080 / 1.4545455 is exactly 742.5 there, and the
    // half goes to the even neighbour (the default rounding mode).
    const float aspect = videoPlaying ? ASPECT_VIDEO : ASPECT_PICTURE;
    const float height = canvasWidth / aspect;
    return std::nearbyint(height);
}

float LandscapeInset(float canvasWidth, float topPanelHeight) {
    // The exact comparison works because TopPanelHeight returns this very constant when the cap
    // applies. A height of 325 gives a frame about 577.8 wide, so a 1000 wide canvas gets about
    // 211.1 on each side.
    const float frameWidth = topPanelHeight == LANDSCAPE_TOP_PANEL_HEIGHT ? LANDSCAPE_CENTER_WIDTH : topPanelHeight * ASPECT_VIDEO;
    return std::max(0.0f, (canvasWidth - frameWidth) / 2);
}

CanvasFitter* CurrentCanvasFitter() {
    if (!ViewsManager::Exists()) return nullptr;
    ViewsCanvas* canvas = ViewsManager::Instance()->currentViewsCanvas();
    return canvas ? canvas->canvasFitter() : nullptr;
}

// A square screen counts as upright.
bool Landscape() { return engine::Screen::width() > engine::Screen::height(); }

float CanvasWidth() {
    CanvasFitter* fitter = CurrentCanvasFitter();
    return fitter ? fitter->canvasSize().x : 0;
}

float ViewHeight() {
    CanvasFitter* fitter = CurrentCanvasFitter();
    if (fitter == nullptr) return 0;
    const engine::Vector2 size = fitter->canvasSize();
    auto* bars = fitter->GetComponent<BarsFitter>();
    // The bars are measured for the canvas's own orientation, not the screen's. Bars taller than
    // the canvas give 0, which TopPanelHeight treats as an unknown height.
    return std::max(0.0f, size.y - (bars ? bars->BarsHeight(size.x > size.y) : 0));
}

void Apply(engine::LayoutElement* topPanel, engine::RectTransform* centrePanel, bool videoPlaying) {
    const bool landscape = Landscape();
    const float width = CanvasWidth();
    const float height = TopPanelHeight(width, landscape, videoPlaying, ViewHeight());
    if (topPanel != nullptr) topPanel->preferredHeight(height);
    if (centrePanel != nullptr) {
        // Upright the inset is 0, which also clears insets left from landscape. The right side
        // takes the negative value because offsetMax is measured from the right anchor; both
        // vertical offsets are kept.
        const float inset = landscape ? LandscapeInset(width, height) : 0;
        centrePanel->offsetMin({inset, centrePanel->offsetMin().y});
        centrePanel->offsetMax({-inset, centrePanel->offsetMax().y});
    }
    if (VideoManager::Exists()) VideoManager::Instance()->AdjustPortraitPlayerScale();
}

void TintPanel(engine::Image* panel, const std::vector<engine::Color>& colors, int colorIndex) {
    if (panel == nullptr || colors.empty() || colorIndex < 0) return;
    // With three colours, index 4 takes the colour at 1.
    panel->color(colors[static_cast<std::size_t>(colorIndex) % colors.size()]);
}

}  // namespace ovf::card_sizes
