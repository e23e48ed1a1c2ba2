#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeName.h"

#include <stdexcept>

namespace ovf {

// The base of every manager: one live instance per type for the whole run. T is the manager's own
// component type (class WWWManager : public Singleton<WWWManager>).
//
// Instance() returns the live instance, or else the first active T in the loaded scene, or else a T on a
// new element named after the type ("WWWManager") that survives scene changes. Managers whose fields are
// set in the scene file must therefore be placed in the start-up scene; the others may be made on demand.
template <class T>
class Singleton : public engine::Component {
  public:
    static T* Instance() {
        if (T* live = instance_.get()) return live;
        engine::Scene* scene = engine::Scene::current();
        if (scene == nullptr)
            throw std::logic_error(engine::TypeName<T>() + " was asked for without a scene");
        if (T* found = scene->FindFirstActive<T>()) {
            instance_ = found;
            return found;
        }
        engine::Element* element = scene->CreateElement(engine::TypeName<T>());
        T* created = element->AddComponent<T>();
        instance_ = created;
        element->survivesSceneChanges(true);
        return created;
    }

    // True when an instance has been found or made and is still alive. It does not search the scene, so
    // before the first Instance() it is false even when a T sits in the scene.
    static bool Exists() { return instance_.alive(); }

    // Each manager's own initialisation; called once, by the start-up order.
    virtual void Init() {}

  private:
    static inline engine::Handle<T> instance_;
};

}  // namespace ovf
