#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/MemberKey.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Object.h"

namespace engine {

class Element;

// Behaviour attached to an element. Override the life-cycle calls you need (they are public so that
// the scene can tell, when the component is added, which ones a type overrides; an Update that is not
// overridden costs nothing per frame):
//   Awake       once, when the component first sits in an active hierarchy (also when disabled)
//   OnEnable    each time it becomes enabled and active in hierarchy
//   Start       once, before its first Update (in the next Update phase)
//   Update, LateUpdate   each frame while enabled and active in hierarchy
//   OnDisable   each time it stops being enabled and active in hierarchy (also before destruction)
//   OnDestroy   when destroyed, if it was ever awake
//   OnApplicationPause(bool), OnApplicationFocus(bool)   to components on active elements
//   OnTransformParentChanged   to the enabled components of an element moved to another parent and of
//                              everything below it
//   OnCanvasGroupChanged       to the enabled components at and below a canvas group whose say over
//                              input changed (sent by engine/ui)
// An exception escaping any of them is logged with the component's path and the frame goes on.
class Component : public Object {
public:
    Component();
    ~Component() override;

    Element& element() const { return *element_; }
    const std::string& name() const;
    Scene& scene() const override;
    std::string DebugPath() const override;

    bool enabled() const { return enabled_; }
    void enabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnTransformParentChanged() {}
    virtual void OnCanvasGroupChanged() {}

    // Routines (see Routine.h). Starting one on a component whose element is inactive does nothing and
    // logs a warning. Routines stop when the element is deactivated or the component destroyed; disabling
    // the component alone does not stop them.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // Delayed calls on scaled time: Invoke(&MyView::Refresh, 0.5).
    template <class T>
    void Invoke(void (T::*method)(), double seconds) {
        Schedule(method, seconds, 0.0);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), double delay, double repeatRate) {
        Schedule(method, delay, repeatRate > 0 ? repeatRate : 0.0);
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelScheduled(MemberKey::Of(method));
    }
    void CancelInvoke();
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        const MemberKey key = MemberKey::Of(method);
        return IsScheduled(&key);
    }
    bool IsInvoking() const { return IsScheduled(nullptr); }

    // Engine messages: a handler registered here is called by SendMessage(element, name, text) on the
    // next frame. Registering a name again replaces its handler.
    template <class T>
    void AddMessageHandler(std::string name, void (T::*method)(const std::string&)) {
        T* self = Self<T>();
        if (self) AddMessageHandler(std::move(name), [self, method](const std::string& text) { (self->*method)(text); });
    }
    void AddMessageHandler(std::string name, std::function<void(const std::string&)> handler);
    // Calls the handler of that name if there is one; returns whether there was.
    bool DeliverMessage(const std::string& name, const std::string& text);

private:
    friend class Element;
    friend class Scene;
    friend class RoutineScheduler;
    friend class DelayedCalls;

    template <class T>
    T* Self() {
        static_assert(std::derived_from<T, Component>, "the method must belong to a component type");
        return dynamic_cast<T*>(this);
    }
    template <class T>
    void Schedule(void (T::*method)(), double delay, double repeatRate) {
        T* self = Self<T>();
        if (!self) return;
        ScheduleCall(MemberKey::Of(method), [self, method] { (self->*method)(); }, delay, repeatRate);
    }
    void ScheduleCall(MemberKey key, std::function<void()> call, double delay, double repeatRate);
    void CancelScheduled(const MemberKey& key);
    bool IsScheduled(const MemberKey* key) const;

    struct MessageHandler {
        std::string name;
        std::function<void(const std::string&)> call;
    };

    Element* element_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool wantsUpdate_ = false;
    bool wantsLateUpdate_ = false;
    bool inStartList_ = false;
    std::int32_t updateIndex_ = -1;
    std::int32_t lateUpdateIndex_ = -1;
    std::uint32_t routineCount_ = 0;
    std::uint32_t delayedCallCount_ = 0;
    std::unique_ptr<std::vector<MessageHandler>> messageHandlers_;
};

namespace detail {

// A type overrides Update unless &T::Update still names Component's own (public) Update. An override
// declared private or protected cannot be named here, which also counts as overriding.
template <class T>
concept InheritsUpdate = requires {
    { &T::Update } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept InheritsLateUpdate = requires {
    { &T::LateUpdate } -> std::same_as<void (Component::*)()>;
};

}  // namespace detail
}  // namespace engine

// The templates that walk the tree live with Element; every user of Component gets them.
#include "engine/scene/Element.h"
