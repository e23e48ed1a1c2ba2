#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {

class LayoutSource;
class LayoutController;

// What the UI passes need to know about a component, found once per component type: the layout and
// drawing passes look at every component of every element each time they run, and asking the
// language's run-time type checks for each would cost more than the passes themselves.
namespace ui {

enum Kind : std::uint32_t {
    kRectTransform = 1u << 0,
    kGraphic = 1u << 1,
    kCanvasGroup = 1u << 2,
    kRectMask = 1u << 3,
    kMask = 1u << 4,
    kLayoutSource = 1u << 5,
    kLayoutController = 1u << 6,
    kCanvas = 1u << 7,
};

struct KindInfo {
    std::uint32_t kinds = 0;
    std::ptrdiff_t layoutSource = 0;      // where the LayoutSource part sits from the Component part
    std::ptrdiff_t layoutController = 0;  // likewise for LayoutController
};

const KindInfo& KindsOf(const Component& component);

inline LayoutSource* AsLayoutSource(Component& c) {
    const KindInfo& k = KindsOf(c);
    return (k.kinds & kLayoutSource) ? reinterpret_cast<LayoutSource*>(reinterpret_cast<char*>(&c) + k.layoutSource) : nullptr;
}
inline LayoutController* AsLayoutController(Component& c) {
    const KindInfo& k = KindsOf(c);
    return (k.kinds & kLayoutController) ? reinterpret_cast<LayoutController*>(reinterpret_cast<char*>(&c) + k.layoutController)
                                         : nullptr;
}
// The element's component of a kind whose type is T (T a Component with no second base before it).
template <class T>
T* Find(const Element& element, Kind kind) {
    for (const auto& c : element.components())
        if (KindsOf(*c).kinds & kind) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace ui
}  // namespace engine
