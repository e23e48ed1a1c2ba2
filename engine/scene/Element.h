#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

// A named node of the scene tree. It owns its children (their order is the sibling order and the
// drawing order) and its components. Elements are made by the scene: scene.CreateElement("Name", parent)
// or parent->CreateChild("Name"), and ended with Destroy(element).
class Element final : public Object {
public:
    ~Element() override;

    const std::string& name() const { return name_; }
    void name(std::string value) { name_ = std::move(value); }
    Scene& scene() const override { return *scene_; }
    std::string DebugPath() const override { return path(); }
    std::string path() const;  // names from the root down, joined by "/"

    Element* CreateChild(std::string name);

    // Tree. A parent of nullptr makes the element a root of its scene. siblingIndex < 0 puts it last.
    // Re-parenting under the element itself or one of its descendants is refused (logged).
    Element* parent() const { return parent_; }
    bool SetParent(Element* newParent, int siblingIndex = -1);
    std::size_t childCount() const { return children_.size(); }
    Element* GetChild(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    const std::vector<std::unique_ptr<Element>>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Element* ancestor) const;  // true for the element itself too

    // "ScrollRect/ScrollContent": each part names a child, the first of that name, inactive ones included.
    Element* Find(std::string_view path) const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Kept when the scene unloads for a scene change. Marking an element that is not a root moves it to
    // the root level, as only whole trees survive.
    bool survivesSceneChanges() const { return survives_; }
    void survivesSceneChanges(bool survive);

    // Components. A new component on an active element gets Awake and OnEnable before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* result = component.get();
        Attach(std::move(component), !detail::InheritsUpdate<T>, !detail::InheritsLateUpdate<T>);
        return result;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    // Depth first, the element itself first; only active elements unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children_)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // The element itself first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Element* e = this; e; e = e->parent_)
            if (T* found = e->GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls a message (such as &Component::OnCanvasGroupChanged) on every enabled component of this
    // element and of the active elements below it, depth first; an exception ends only that call.
    void SendToEnabledComponents(void (Component::*message)());

private:
    friend class Scene;
    friend class Component;
    Element(Scene& scene, std::string name);

    void Attach(std::unique_ptr<Component> component, bool wantsUpdate, bool wantsLateUpdate);
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(found, includeInactive);
    }
    std::vector<std::unique_ptr<Element>>& siblings() const;
    void PropagateActive(bool active);

    Scene* scene_;
    Element* parent_ = nullptr;
    std::string name_;
    std::vector<std::unique_ptr<Element>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool survives_ = false;
    bool destroying_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return element_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return element_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return element_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return element_->GetComponentInParent<T>();
}

}  // namespace engine
