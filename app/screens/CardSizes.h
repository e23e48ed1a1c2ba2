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
// area's height from the canvas width (400 in landscape, else the width over 16:9 while a video plays
// or 16:11 otherwise, halves to even) and, in landscape, the centre panel inset to a 16:9 frame.
namespace card_sizes {

constexpr float ASPECT_VIDEO = 1.7777778f;    // 16:9
constexpr float ASPECT_PICTURE = 1.4545455f;  // 16:11
constexpr float LANDSCAPE_TOP_PANEL_HEIGHT = 400;
constexpr float LANDSCAPE_CENTER_WIDTH = 711.1111f;  // 400 at 16:9

float TopPanelHeight(float canvasWidth, bool landscape, bool videoPlaying);
float LandscapeInset(float canvasWidth);

// The canvas fitter of the views canvas in use, or nullptr before the views exist.
CanvasFitter* CurrentCanvasFitter();
bool Landscape();
float CanvasWidth();

// Gives the picture area its height and the centre panel its landscape insets (either may be
// missing), then lets the video engine fit a portrait player to the new frame.
void Apply(engine::LayoutElement* topPanel, engine::RectTransform* centrePanel, bool videoPlaying);

// Tints a card's lower panel by its place in a list, the colours running round.
void TintPanel(engine::Image* panel, const std::vector<engine::Color>& colors, int colorIndex);

// The refit subscription of one card or block: SetSizes again whenever the canvas is fitted anew.
template <class T>
class RefitSubscription {
  public:
    void Subscribe(T* owner) {
        if (fitter_.get() != nullptr) return;
        if (CanvasFitter* fitter = CurrentCanvasFitter()) {
            fitter->OnCanvasRefit.Add(owner, &T::HandleCanvasRefit_);
            fitter_ = fitter;
        }
    }
    void Unsubscribe(T* owner) {
        if (CanvasFitter* fitter = fitter_.get()) fitter->OnCanvasRefit.Remove(owner, &T::HandleCanvasRefit_);
        fitter_ = nullptr;
    }

  private:
    engine::Handle<CanvasFitter> fitter_;
};

}  // namespace card_sizes
}  // namespace ovf
