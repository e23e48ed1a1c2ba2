#include "engine/ui/PictureBox.h"

#include <cmath>

#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

PictureSize DrawnPictureSize(const Image& image) {
    const RectTransform* box = image.GetComponent<RectTransform>();
    const auto* fitter = image.GetComponent<AspectRatioFitter>();
    if (fitter != nullptr && fitter->aspectMode() == AspectRatioFitter::AspectMode::EnvelopeParent) {
        const Element* parent = image.element().parent();
        box = parent ? parent->GetComponent<RectTransform>() : nullptr;
    }
    if (box == nullptr) return {};
    // A part of a pixel still needs a pixel of picture; rounding noise does not.
    const Rect drawn = box->worldRect();
    return {static_cast<int>(std::ceil(drawn.width - 0.01f)), static_cast<int>(std::ceil(drawn.height - 0.01f))};
}

}  // namespace engine
