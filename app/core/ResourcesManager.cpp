#include "app/core/ResourcesManager.h"

#include "engine/io/Log.h"
#include "engine/layout/LayoutError.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

engine::Element* ResourcesManager::GetResourceInstance(const std::string& resourcePath,
                                                       std::shared_ptr<const engine::LayoutTemplate> resourceObject) {
    if (!resourceObject) {
        try {
            resourceObject = engine::Resources::Load(resourcePath);
        } catch (const engine::LayoutError& e) {
            engine::log::Warn("No UI template at {}: {}", resourcePath, e.what());
            return nullptr;
        }
    }
    engine::Element* instance = resourceObject->Instantiate(scene());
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
