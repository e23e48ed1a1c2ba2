#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

// One corner of a quad: position in screen pixels (origin lower left, y up), texture coordinates
// (0..1, v = 0 at the bottom of the picture) and a tint.
struct Vertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

// What a graphic gives the renderer: quads of four vertices (lower left, upper left, upper right,
// lower right) sharing one texture (none = plain colour) and one clipping rectangle. The opacity of
// the canvas groups above multiplies the vertices' alpha; it is kept apart so that a fading graphic
// keeps its look, and a renderer its picture of it.
struct DrawCommand {
    std::shared_ptr<const Texture> texture;
    std::optional<Rect> clip;  // screen pixels, y up
    std::vector<Vertex> vertices;  // a multiple of four
    std::uint64_t key = 0;  // the same drawn thing keeps its key from frame to frame (0: none)
    float opacity = 1;  // 0..1
};

// A frame's drawing, back to front.
struct DrawList {
    std::vector<DrawCommand> commands;
    Color clearColor = Color::Black();
};

}  // namespace engine
