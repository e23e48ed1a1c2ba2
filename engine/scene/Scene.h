#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/DelayedCalls.h"
#include "engine/loop/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"

namespace engine {

// The loaded scene: its root elements, and the bookkeeping the frame loop runs it by (flat update lists,
// components waiting for Start, routines, delayed calls, engine messages, deferred destroys). The loop
// owns one scene; a scene can also be driven by hand in tests through the Run* calls.
class Scene {
public:
    Scene();
    ~Scene();  // destroys every element at once, with OnDisable and OnDestroy
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene of the running loop (the last one made that is still alive), for code with no element at
    // hand, such as singletons found or created on first use.
    static Scene* current();

    Element* CreateElement(std::string name, Element* parent = nullptr);

    std::size_t rootCount() const { return roots_.size(); }
    Element* GetRoot(std::size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }
    const std::vector<std::unique_ptr<Element>>& roots() const { return roots_; }

    // "Canvas/Header/Title": the first part names a root element, inactive elements included. Roots that
    // are waiting to be destroyed are passed over, so that a scene loaded right after Unload is found.
    Element* Find(std::string_view path) const;

    // The first component of type T on an element active in hierarchy, depth first through the roots
    // (passing over roots waiting to be destroyed).
    template <class T>
    T* FindFirstActive() const {
        for (const auto& root : roots_)
            if (!root->pendingDestroy())
                if (T* found = root->GetComponentInChildren<T>(false)) return found;
        return nullptr;
    }

    // Ends the scene for a scene change: every root element not marked to survive is destroyed, at once
    // between frames, at the end of the frame inside one (survivors marked deeper in a tree are first moved
    // to the root level).
    void Unload();

    // Engine messages: handlerName is called with text on the components of the target element in the next
    // frame's message phase. The element may be named by path ("Bridge" or "Canvas/Popup"); SendMessage
    // by path may be called from any thread. Undelivered messages are logged.
    void SendMessage(Element* target, std::string handlerName, std::string text);
    void SendMessage(std::string elementPath, std::string handlerName, std::string text);

    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }

    // The scene's share of a frame, called by the loop in its order.
    void RunMessages();
    void RunStartsAndUpdates();
    void RunLateUpdates();
    void RunDestroys();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);

    std::size_t updateCount() const { return updates_.size(); }

    // Counts changes of the tree's shape: elements made, destroyed, moved to another parent or place
    // among their siblings, switched on or off. Whoever draws the tree compares it with the count it
    // drew, rather than walking the tree every frame to find out.
    std::uint64_t structureRevision() const { return structureRevision_; }

    // Set by the loop around each frame.
    bool inFrame() const { return inFrame_; }
    void inFrame(bool value) { inFrame_ = value; }
    std::size_t pendingDestroyCount() const { return destroyQueue_.size(); }

private:
    friend class Element;
    friend class Component;
    friend void Destroy(Object*);
    friend void DestroyImmediate(Object*);

    // Life-cycle plumbing used by Element and Component.
    void ComponentAttached(Component& component);
    void ActivateComponent(Component& component);    // element became active in hierarchy
    void DeactivateComponent(Component& component);  // element stops being active in hierarchy
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void AddToUpdateLists(Component& component);
    void RemoveFromUpdateLists(Component& component);
    void QueueDestroy(Object& object);
    void DestroyElementNow(Element& element);
    void DestroyComponentNow(Component& component);
    void RunOnDestroy(Element& element);
    void DestroyNow(Object& object);
    static void MarkDestroying(Element& element);
    void ForgetComponent(Component& component);
    void CompactUpdateLists();

    struct Message {
        Handle<Element> target;
        std::string path;
        std::string handler;
        std::string text;
    };

    std::vector<std::unique_ptr<Element>> roots_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    std::vector<Component*> pendingStarts_;
    bool updateListsDirty_ = false;
    std::vector<Handle<Object>> destroyQueue_;
    std::vector<Handle<Object>> destroyBatch_;
    std::mutex messagesMutex_;
    std::vector<Message> messages_;
    std::vector<Message> deliveringMessages_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    bool tearingDown_ = false;
    bool inFrame_ = false;
    std::uint64_t structureRevision_ = 1;
};

// Shorthand for scene messages: SendMessage(element, "HandlePhotoPicked", path).
void SendMessage(Element* target, std::string handlerName, std::string text);

}  // namespace engine
