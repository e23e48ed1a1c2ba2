#pragma once

namespace engine {
class Graphic;
}

namespace ovf::GraphicExtensionMethods {

// The graphic keeps its red, green and blue and takes alpha `a` (0..1). Nothing for no graphic.
void ApplyAlpha(engine::Graphic* graphic, float a);

}  // namespace ovf::GraphicExtensionMethods
