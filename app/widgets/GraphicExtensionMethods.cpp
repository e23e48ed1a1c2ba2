/*
 * Changes a graphic's opacity alone by reading its colour, replacing the alpha and writing the
 * colour back.
 */
#include "app/widgets/GraphicExtensionMethods.h"

#include "engine/ui/Graphic.h"

namespace ovf::GraphicExtensionMethods {

void ApplyAlpha(engine::Graphic* graphic, float a) {
    if (graphic == nullptr) return;
    engine::Color color = graphic->color();
    color.a = a;
    graphic->color(color);
}

}  // namespace ovf::GraphicExtensionMethods
