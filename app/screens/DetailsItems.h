#pragma once

#include <vector>

#include "app/core/ResourcesManager.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"

namespace ovf::details_items {

// A new instance of the template placed last under parent, or nullptr when the template is missing or
// holds no T.
template <class T>
T* Add(const char* templatePath, engine::Element& parent) {
    engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance(templatePath);
    if (instance == nullptr) return nullptr;
    instance->SetParent(&parent);
    T* item = instance->GetComponent<T>();
    if (item == nullptr) ResourcesManager::Instance()->RemoveResourceInstance(instance, false);
    return item;
}

// Completes each item's hide, gives its instance back and empties the list.
template <class T>
void Release(std::vector<engine::Handle<T>>& items) {
    for (const auto& handle : items)
        if (T* item = handle.get()) {
            item->HandleHideAnimationCompleted();
            ResourcesManager::Instance()->RemoveResourceInstance(&item->element(), false);
        }
    items.clear();
}

}  // namespace ovf::details_items
