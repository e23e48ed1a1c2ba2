#pragma once

#include <string_view>

#include "engine/scene/Element.h"

namespace ovf {

// The component T of the element at path below root (inactive ones included); nullptr when either is
// missing. The video screen's parts find their elements by name this way.
template <class T>
T* FindPart(const engine::Element& root, std::string_view path) {
    engine::Element* found = root.Find(path);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

}  // namespace ovf
