#pragma once

#include <cstdint>
#include <unordered_map>

#include <optional>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

namespace engine {
class Graphic;
class Canvas;

// A graphic as the last drawn frame placed it, for ray-casting: drawing order is list order, so the
// input system walks the list from the back. Graphics hidden by a group's zero alpha are listed too.
struct DrawnGraphic {
    Handle<Graphic> graphic;
    Handle<Canvas> canvas;
    std::optional<Rect> clip;  // screen pixels: only this part of the graphic can be hit
};
}  // namespace engine

namespace engine::canvasdraw {

// Gives every root canvas its viewport and scale for this frame.
void PrepareCanvases(Scene& scene);

// The frame's drawing: cameras by depth, their canvases by sort order, elements in tree order.
// Graphics whose pictures change by themselves are recorded with their content revision.
DrawList Collect(Scene& scene, std::unordered_map<std::uint64_t, std::uint64_t>& contentRevisions,
                 std::vector<DrawnGraphic>* drawn = nullptr);

}  // namespace engine::canvasdraw
