/*
 * Carries elements and components through their life: creation, Awake, OnEnable, Start, the
 * updates, messages and destruction. An enabled component first waits in pendingStarts_; after its
 * Start it joins the flat lists that RunStartsAndUpdates and RunLateUpdates walk. Call-backs may
 * change the scene meanwhile, so these lists are walked by index, removed entries become null, and
 * destroys asked for in a frame are queued. RunDestroys empties the queue and then closes the gaps
 * in the update lists, so it belongs after the updates.
 */
#include "engine/scene/Scene.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/scene/Failure.h"

namespace engine {
namespace {

// Living scenes, oldest first; the last one is what current() returns.
std::vector<Scene*>& liveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}

// An exception from a call-back is reported with its component and the step's name, and does not
// keep the remaining components from their turn.
template <class F>
void Guarded(Component& component, const char* what, F&& call) {
    try {
        call();
    } catch (...) {
        ReportFailure(&component, what, std::current_exception());
    }
}

}  // namespace

Scene::Scene() { liveScenes().push_back(this); }

Scene::~Scene() {
    tearingDown_ = true;
    // Call-backs of dying elements may make new ones; they go too, but a tree that keeps growing back
    // must not keep the process from ending.
    for (int round = 0; round < 16 && !roots_.empty(); ++round) {
        while (!roots_.empty()) DestroyElementNow(*roots_.back());
    }
    roots_.clear();
    routines_.StopEverything();
    auto& scenes = liveScenes();
    scenes.erase(std::remove(scenes.begin(), scenes.end(), this), scenes.end());
}

Scene* Scene::current() {
    auto& scenes = liveScenes();
    return scenes.empty() ? nullptr : scenes.back();
}

Element* Scene::CreateElement(std::string name, Element* parent) {
    if (parent && parent->scene_ != this) return parent->scene_->CreateElement(std::move(name), parent);
    std::unique_ptr<Element> element(new Element(*this, std::move(name)));
    Element* result = element.get();
    if (parent) {
        element->parent_ = parent;
        // A child made under an inactive parent begins inactive, so a component attached to it
        // gets no Awake until it becomes active.
        element->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(element));
        ++structureRevision_;
    } else {
        roots_.push_back(std::move(element));
        ++structureRevision_;
    }
    return result;
}

// Several roots may share a name; the first one on which the whole path resolves wins.
Element* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& root : roots_) {
        if (root->name() != first || root->pendingDestroy()) continue;
        if (Element* found = root->Find(rest)) return found;
    }
    return nullptr;
}

namespace {

// Gathers only the topmost survivors of a subtree: whatever hangs below a survivor moves along
// with it.
void CollectSurvivors(Element& element, std::vector<Element*>& out) {
    for (const auto& child : element.children()) {
        if (child->survivesSceneChanges())
            out.push_back(child.get());
        else
            CollectSurvivors(*child, out);
    }
}

}  // namespace

void Scene::Unload() {
    std::vector<Element*> doomed;
    std::vector<Element*> survivors;
    for (const auto& root : roots_) {
        if (root->survivesSceneChanges()) continue;
        doomed.push_back(root.get());
        CollectSurvivors(*root, survivors);
    }
    // Survivors must leave before their old tree is destroyed. Moving them to the root level
    // changes roots_, which is why both lists are gathered first.
    for (Element* e : survivors) e->SetParent(nullptr);
    for (Element* e : doomed) {
        if (inFrame_)
            Destroy(e);
        else
            DestroyElementNow(*e);
    }
}

// ---- life cycle ----

void Scene::ComponentAttached(Component& component) {
    if (component.element_->activeInHierarchy_) ActivateComponent(component);
}

void Scene::ActivateComponent(Component& c) {
    // The flag is set before the call, so an Awake that leads back here does not run twice. A
    // disabled component on an active element gets its Awake too.
    if (!c.awake_) {
        c.awake_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    if (c.enabled_ && c.element_->activeInHierarchy_) EnableComponent(c);
}

// Routines stop when the element goes inactive; DisableComponent on its own leaves them running.
void Scene::DeactivateComponent(Component& c) {
    DisableComponent(c);
    if (c.routineCount_ > 0) routines_.StopAll(&c);
}

// enabledCalled_ pairs OnEnable with OnDisable, so a repeated call does nothing. It is set before
// the call-back, so that an OnEnable which disables its own component still gets the matching
// OnDisable.
void Scene::EnableComponent(Component& c) {
    if (c.enabledCalled_ || c.element_->destroying_) return;
    c.enabledCalled_ = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.enabledCalled_) return;  // disabled again by its own OnEnable
    // Once started, a re-enabled component goes straight back to the update lists. inStartList_
    // keeps one switched off and on before its Start from being queued twice.
    if (c.started_) {
        AddToUpdateLists(c);
    } else if (!c.inStartList_) {
        c.inStartList_ = true;
        pendingStarts_.push_back(&c);
    }
}

void Scene::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    RemoveFromUpdateLists(c);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::AddToUpdateLists(Component& c) {
    if (c.wantsUpdate_ && c.updateIndex_ < 0) {
        c.updateIndex_ = std::int32_t(updates_.size());
        updates_.push_back(&c);
    }
    if (c.wantsLateUpdate_ && c.lateUpdateIndex_ < 0) {
        c.lateUpdateIndex_ = std::int32_t(lateUpdates_.size());
        lateUpdates_.push_back(&c);
    }
}

// Slots are set to null, not erased, because a walk may be under way and the indices stored in the
// other components must stay right.
void Scene::RemoveFromUpdateLists(Component& c) {
    if (c.updateIndex_ >= 0) {
        updates_[std::size_t(c.updateIndex_)] = nullptr;
        c.updateIndex_ = -1;
        updateListsDirty_ = true;
    }
    if (c.lateUpdateIndex_ >= 0) {
        lateUpdates_[std::size_t(c.lateUpdateIndex_)] = nullptr;
        c.lateUpdateIndex_ = -1;
        updateListsDirty_ = true;
    }
}

void Scene::CompactUpdateLists() {
    if (!updateListsDirty_) return;
    // Moves live entries forward in order and rewrites their stored index: from A, null, C the A
    // stays at 0, C goes from 2 to 1 and the size becomes 2.
    auto compact = [](std::vector<Component*>& list, std::int32_t Component::*index) {
        std::size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->*index = std::int32_t(out);
            list[out++] = c;
        }
        list.resize(out);
    };
    compact(updates_, &Component::updateIndex_);
    compact(lateUpdates_, &Component::lateUpdateIndex_);
    updateListsDirty_ = false;
}

// ---- the frame ----

void Scene::RunStartsAndUpdates() {
    // Components enabled while this runs wait for the next frame's Start.
    const std::size_t starting = pendingStarts_.size();
    for (std::size_t i = 0; i < starting; ++i) {
        Component* c = pendingStarts_[i];
        if (!c) continue;
        pendingStarts_[i] = nullptr;
        c->inStartList_ = false;
        if (c->started_ || !c->enabledCalled_) continue;
        // A Start that throws still counts as done: the component goes on to the update lists if
        // enabled.
        c->started_ = true;
        Guarded(*c, "Start", [&] { c->Start(); });
        if (c->enabledCalled_) AddToUpdateLists(*c);
    }
    pendingStarts_.erase(pendingStarts_.begin(), pendingStarts_.begin() + std::ptrdiff_t(starting));

    // Counted after the Starts, so a component gets its first Update in the frame of its Start;
    // one added during the Updates waits a frame.
    const std::size_t n = updates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updates_[i];
        if (c) Guarded(*c, "Update", [c] { c->Update(); });
    }
}

void Scene::RunLateUpdates() {
    const std::size_t n = lateUpdates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = lateUpdates_[i];
        if (c) Guarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
    }
}

namespace {

// Sizes are read anew at each step, as a call-back may add components or children. Only the
// element's activity is checked, so disabled components are called too.
template <class F>
void ForActiveComponents(Element& element, F& call) {
    if (!element.activeInHierarchy()) return;
    for (std::size_t i = 0; i < element.components().size(); ++i) call(*element.components()[i]);
    for (std::size_t i = 0; i < element.childCount(); ++i) ForActiveComponents(*element.GetChild(i), call);
}

}  // namespace

void Scene::BroadcastApplicationPause(bool paused) {
    auto call = [paused](Component& c) { Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); };
    for (std::size_t i = 0; i < roots_.size(); ++i) ForActiveComponents(*roots_[i], call);
}

void Scene::BroadcastApplicationFocus(bool focused) {
    auto call = [focused](Component& c) { Guarded(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); }); };
    for (std::size_t i = 0; i < roots_.size(); ++i) ForActiveComponents(*roots_[i], call);
}

// ---- destruction ----

void Destroy(Object* object) {
    if (!object || object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    object->scene().QueueDestroy(*object);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (object->scene().inFrame_) {
        spdlog::warn("DestroyImmediate of {} inside a frame; destroying at the end of the frame", object->DebugPath());
        Destroy(object);
        return;
    }
    object->pendingDestroy_ = true;
    object->scene().DestroyNow(*object);
}

// A handle is queued, not a pointer: if a queued parent is destroyed before its queued child, the
// child's handle reads empty and is skipped.
void Scene::QueueDestroy(Object& object) { destroyQueue_.push_back(Handle<Object>(&object)); }

void Scene::RunDestroys() {
    // OnDestroy may ask for more destruction; it is done in this same pass.
    while (!destroyQueue_.empty()) {
        // The swap lets call-backs add to destroyQueue_ while the batch is walked; the loop then
        // takes those as the next batch.
        destroyBatch_.swap(destroyQueue_);
        for (const auto& handle : destroyBatch_)
            if (Object* object = handle.get()) DestroyNow(*object);
        destroyBatch_.clear();
    }
    CompactUpdateLists();
}

void Scene::DestroyNow(Object& object) {
    if (auto* element = dynamic_cast<Element*>(&object))
        DestroyElementNow(*element);
    else if (auto* component = dynamic_cast<Component*>(&object))
        DestroyComponentNow(*component);
}

// Marks the whole subtree, so that EnableComponent and further destroy calls leave it alone while
// RunOnDestroy walks it.
void Scene::MarkDestroying(Element& element) {
    element.destroying_ = true;
    for (const auto& child : element.children_) MarkDestroying(*child);
}

// The order matters: the subtree goes inactive, then the OnDestroy calls run, parent before
// children, while the tree is still whole, and only then is the element unlinked and freed.
void Scene::DestroyElementNow(Element& element) {
    if (element.destroying_) return;
    if (element.activeInHierarchy_) element.PropagateActive(false);
    MarkDestroying(element);
    RunOnDestroy(element);
    auto& siblings = element.siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& e) { return e.get() == &element; });
    if (it == siblings.end()) return;
    std::unique_ptr<Element> dying = std::move(*it);
    siblings.erase(it);
    ++structureRevision_;
}

void Scene::RunOnDestroy(Element& element) {
    for (std::size_t i = 0; i < element.components_.size(); ++i) {
        Component& c = *element.components_[i];
        // A component whose element was never active had no Awake, so it gets no OnDestroy either.
        if (c.awake_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
        ForgetComponent(c);
    }
    for (std::size_t i = 0; i < element.children_.size(); ++i) RunOnDestroy(*element.children_[i]);
}

void Scene::DestroyComponentNow(Component& c) {
    Element& element = *c.element_;
    if (element.destroying_) return;
    DisableComponent(c);
    if (c.awake_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    ForgetComponent(c);
    auto& list = element.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    std::unique_ptr<Component> dying = std::move(*it);
    list.erase(it);
}

// Clears the raw pointers and pending work the scene holds for a component, which must happen
// before it is freed. Coming after OnDestroy, it also cancels routines and delayed calls started
// there.
void Scene::ForgetComponent(Component& c) {
    c.enabledCalled_ = false;
    RemoveFromUpdateLists(c);
    if (c.inStartList_) {
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), &c, static_cast<Component*>(nullptr));
        c.inStartList_ = false;
    }
    if (c.routineCount_ > 0) routines_.StopAll(&c);
    if (c.delayedCallCount_ > 0) delayedCalls_.CancelAll(&c);
    c.messageHandlers_.reset();
}

// ---- engine messages ----

void Scene::SendMessage(Element* target, std::string handlerName, std::string text) {
    if (!target) return;
    std::lock_guard lock(messagesMutex_);
    messages_.push_back({Handle<Element>(target), target->path(), std::move(handlerName), std::move(text)});
}

void Scene::SendMessage(std::string elementPath, std::string handlerName, std::string text) {
    std::lock_guard lock(messagesMutex_);
    messages_.push_back({Handle<Element>(), std::move(elementPath), std::move(handlerName), std::move(text)});
}

namespace {

Element* FindByName(const std::vector<std::unique_ptr<Element>>& elements, std::string_view name) {
    for (const auto& e : elements) {
        if (e->pendingDestroy()) continue;
        if (e->name() == name) return e.get();
        if (Element* found = FindByName(e->children(), name)) return found;
    }
    return nullptr;
}

}  // namespace

void Scene::RunMessages() {
    {
        std::lock_guard lock(messagesMutex_);
        if (messages_.empty()) return;
        // The swap lets handlers run without the lock held, so a handler may send messages itself;
        // those wait for the next RunMessages.
        deliveringMessages_.swap(messages_);
    }
    for (const Message& m : deliveringMessages_) {
        Element* target = m.target.get();
        if (!target) target = Find(m.path);
        // A name without a slash that matches no root is searched for at every depth, so "Bridge"
        // also finds Canvas/Bridge.
        if (!target && m.path.find('/') == std::string::npos) target = FindByName(roots_, m.path);
        bool delivered = false;
        if (target) {
            for (std::size_t i = 0; i < target->components_.size(); ++i) {
                Component& c = *target->components_[i];
                Guarded(c, "message handler", [&] { delivered = c.DeliverMessage(m.handler, m.text) || delivered; });
            }
        }
        if (!delivered) spdlog::warn("message {} to {} had no receiver", m.handler, m.path);
    }
    deliveringMessages_.clear();
}

void SendMessage(Element* target, std::string handlerName, std::string text) {
    if (target) target->scene().SendMessage(target, std::move(handlerName), std::move(text));
}

}  // namespace engine
