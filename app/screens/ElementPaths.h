#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Element.h"
#include "engine/ui/Text.h"

namespace ovf {

// The component T of the element at path under root, or nullptr when either is missing.
template <class T>
T* FindComponent(const engine::Element& root, std::string_view path) {
    engine::Element* found = root.Find(path);
    return found ? found->GetComponent<T>() : nullptr;
}

// Shows or hides an element that a template may leave out.
inline void SetActive(engine::Element* element, bool active) {
    if (element != nullptr && element->activeSelf() != active) element->SetActive(active);
}

// Gives a label that a template may leave out its text.
inline void SetText(engine::Text* text, const std::string& value) {
    if (text != nullptr) text->text(value);
}

}  // namespace ovf
