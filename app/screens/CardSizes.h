#pragma once

#include "app/ui/CanvasFitter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include <vector>

#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

// The sizes and tints shared by the cards and blocks that hold a picture or a portrait video: the picture
// area's height from the canvas width (upright the width over 16:9 while a video plays or 16:11
// otherwise, halves to even; sideways at most 400, and no more than 65 % of the height the
// views have between the bars, so that a card's title shows under its picture) and, in landscape, the
// centre panel inset to a 16:9 frame of that height.
namespace card_sizes {

constexpr float ASPECT_VIDEO = 1.7777778f;    // 16:9
constexpr float ASPECT_PICTURE = 1.4545455f;  // 16:11
constexpr float LANDSCAPE_TOP_PANEL_HEIGHT = 400;
constexpr float LANDSCAPE_CENTER_WIDTH = 711.1111f;  // 400 at 16:9
// The share of the views' height a picture may take sideways: the rest is for the card's title.
constexpr float LANDSCAPE_VIEW_SHARE = 0.65f;

// viewHeight is the height the views have between the bars (0: unknown, the picture area is 400).
float TopPanelHeight(float canvasWidth, bool landscape, bool videoPlaying, float viewHeight = 0);
// The inset on each side of a 16:9 frame of the picture area's height (never below 0).
float LandscapeInset(float canvasWidth, float topPanelHeight = LANDSCAPE_TOP_PANEL_HEIGHT);

// The canvas fitter of the views canvas in use, or nullptr before the views exist.
CanvasFitter* CurrentCanvasFitter();
bool Landscape();
float CanvasWidth();
// The height the views have between the bars on the current views canvas, or 0 before the views exist.
float ViewHeight();

// Gives the picture area its height and the centre panel its landscape insets (either may be
// missing), then lets the video engine fit a portrait player to the new frame.
void Apply(engine::LayoutElement* topPanel, engine::RectTransform* centrePanel, bool videoPlaying);

// Tints a card's lower panel by its place in a list, the colours running round.
void TintPanel(engine::Image* panel, const std::vector<engine::Color>& colors, int colorIndex);

// The refit subscription of one card or block, to the fitter of the views canvas in use: SetSizes
// again whenever the canvas is fitted anew.
template <class T>
class RefitSubscription : public ovf::RefitSubscription<T> {
  public:
    void Subscribe(T* owner) { ovf::RefitSubscription<T>::Subscribe(owner, CurrentCanvasFitter()); }
};

}  // namespace card_sizes
}  // namespace ovf
