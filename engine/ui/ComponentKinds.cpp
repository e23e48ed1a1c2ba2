#include "engine/ui/ComponentKinds.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

const KindInfo& KindsOf(const Component& component) {
    // Keyed by the type's identity object, which a program holds once per type.
    static std::unordered_map<const std::type_info*, KindInfo> known;
    // A small direct-mapped cache in front of the map: a screen has a handful of component types.
    struct Slot {
        const std::type_info* type = nullptr;
        const KindInfo* info = nullptr;
    };
    static Slot slots[64];
    const std::type_info* type = &typeid(component);
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
    if (slot.type == type) return *slot.info;
    if (auto it = known.find(type); it != known.end()) {
        slot = {type, &it->second};
        return it->second;
    }
    auto* c = const_cast<Component*>(&component);
    KindInfo info;
    if (dynamic_cast<RectTransform*>(c)) info.kinds |= kRectTransform;
    if (dynamic_cast<Graphic*>(c)) info.kinds |= kGraphic;
    if (dynamic_cast<CanvasGroup*>(c)) info.kinds |= kCanvasGroup;
    if (dynamic_cast<RectMask2D*>(c)) info.kinds |= kRectMask;
    if (dynamic_cast<Mask*>(c)) info.kinds |= kMask;
    if (dynamic_cast<Canvas*>(c)) info.kinds |= kCanvas;
    if (auto* s = dynamic_cast<LayoutSource*>(c)) {
        info.kinds |= kLayoutSource;
        info.layoutSource = reinterpret_cast<char*>(s) - reinterpret_cast<char*>(c);
    }
    if (auto* l = dynamic_cast<LayoutController*>(c)) {
        info.kinds |= kLayoutController;
        info.layoutController = reinterpret_cast<char*>(l) - reinterpret_cast<char*>(c);
    }
    const KindInfo& stored = known.emplace(type, info).first->second;  // map nodes never move
    slot = {type, &stored};
    return stored;
}

}  // namespace engine::ui
