#pragma once

#include <string>
#include <string_view>

#include "app/core/LanguageManager.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace ovf::view_parts {

// The component of the element at the path below root, or null.
template <class T>
T* Find(engine::Element& root, std::string_view path) {
    engine::Element* found = root.Find(path);
    return found ? found->GetComponent<T>() : nullptr;
}

inline std::string Text(std::string_view id) { return LanguageManager::Instance()->GetLanguageText(id); }

inline void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (auto* label = text.get()) label->text(value);
}

}  // namespace ovf::view_parts
