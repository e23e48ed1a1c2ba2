#include "app/core/ResourcesManager.h"

#include "engine/io/Log.h"
#include "engine/layout/LayoutError.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

engine::Element* ResourcesManager::GetResourceInstance(const std::string& resourcePath,
                                                       std::shared_ptr<const engine::LayoutTemplate> resourceObject) {
    engine::Element* instance = nullptr;
    try {
        if (!resourceObject) resourceObject = engine::Resources::Load(resourcePath);
        // A faulty template (an element reference that names nothing) only shows when it is built.
        instance = resourceObject->Instantiate(scene());
    } catch (const engine::LayoutError& e) {
        engine::log::Warn("No UI template at {}: {}", resourcePath, e.what());
        return nullptr;
    }
    if (instance == nullptr) return nullptr;
    // Only elements with a rectangle can sit in a canvas.
    if (instance->GetComponent<engine::RectTransform>() == nullptr) {
        engine::log::Warn("The template {} is not a UI element", resourcePath);
        engine::Destroy(instance);
        return nullptr;
    }
    return instance;
}

void ResourcesManager::RemoveResourceInstance(engine::Element* instance, bool deactivateIfNotExists) {
    if (instance == nullptr) return;
    if (deactivateIfNotExists)
        instance->SetActive(false);
    else
        engine::Destroy(instance);
}

}  // namespace ovf
