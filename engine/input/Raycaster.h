#pragma once

#include <vector>

#include "engine/render/Geometry.h"
#include "engine/scene/Scene.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Element;
class Graphic;

struct RaycastHit {
    Graphic* graphic = nullptr;
    Element* element = nullptr;
    Canvas* canvas = nullptr;
};

// Finds what lies under a screen point (pixels, origin lower left), topmost first: canvases in reverse
// drawing order (camera depth, then sort order), inside each the last-drawn graphic first. A graphic
// counts when it is enabled, active, a raycast target, contains the point, is inside every mask above it
// and inside its camera's viewport, and no canvas group above it (up to one that ignores its parents)
// has blocksRaycasts off.
std::vector<RaycastHit> RaycastAll(Scene& scene, Vector2 screenPoint);
RaycastHit RaycastTop(Scene& scene, Vector2 screenPoint);
// As RaycastAll, as if no canvas group had blocksRaycasts off: what a touch would reach once the app
// takes input there again.
std::vector<RaycastHit> RaycastAllIgnoringGroups(Scene& scene, Vector2 screenPoint);
// The canvas group that keeps touches from the element (the nearest one, on it or above it, with
// blocksRaycasts off, up to one that ignores its parents), or nullptr.
const CanvasGroup* RaycastBlockingGroup(const Element& element);

// Whether the canvas groups above an element let it be used (interactable), up to and including the
// first group that ignores its parents.
bool GroupsAllowInteraction(const Element& element);

}  // namespace engine
