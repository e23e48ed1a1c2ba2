#pragma once

#include <memory>
#include <string>

#include "app/core/Singleton.h"
#include "engine/layout/LayoutTemplate.h"

namespace ovf {

// Hands out instances of UI templates by their path and takes them back. Instances are never reused:
// every request builds a fresh copy of the template and every release destroys it, so the callers'
// life cycles never depend on what an earlier user left behind.
class ResourcesManager : public Singleton<ResourcesManager> {
  public:
    void Init() override {}

    // A new active instance without a parent (the caller places it), or nullptr when the path names no
    // template or a faulty one (the reason is logged). A template already at hand may be given instead.
    engine::Element* GetResourceInstance(const std::string& resourcePath,
                                         std::shared_ptr<const engine::LayoutTemplate> resourceObject = nullptr);

    // Destroys the instance, or only deactivates it when deactivateIfNotExists is true.
    void RemoveResourceInstance(engine::Element* instance, bool deactivateIfNotExists = false);
};

}  // namespace ovf
