/*
 * Passes a component's requests on to its element and scene, while the enabled flag and message
 * handlers are kept in the component. Routines and delayed calls go to the scene's schedulers with
 * this component as their owner, so all of them can be stopped together. With no element,
 * enabled() only stores the flag and nothing can be scheduled, but name() and scene() dereference
 * element_ and need an attached component.
 */
#include "engine/scene/Component.h"

#include <spdlog/spdlog.h>

#include "engine/scene/Scene.h"
#include "engine/scene/TypeName.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::name() const { return element_->name(); }

Scene& Component::scene() const { return element_->scene(); }

std::string Component::DebugPath() const {
    return (element_ ? element_->path() : std::string("(detached)")) + " (" + UnqualifiedTypeName(typeid(*this)) + ")";
}

bool Component::isActiveAndEnabled() const { return enabled_ && element_ && element_->activeInHierarchy(); }

void Component::enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake, or under an inactive element, only the flag changes and the scene is not told.
    if (!element_ || !element_->activeInHierarchy() || !awake_) return;
    if (value)
        scene().EnableComponent(*this);
    else
        scene().DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // element_ is tested first because scene() dereferences it.
    if (!element_ || !element_->activeInHierarchy() || scene().tearingDown_) {
        spdlog::warn("routine not started: {} is not active", DebugPath());
        return {};
    }
    return scene().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (element_) scene().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    // A zero count skips the scheduler's search; this file only reads the count.
    if (element_ && routineCount_ > 0) scene().routines().StopAll(this);
}

bool Component::IsRunning(RoutineHandle handle) const { return element_ && scene().routines().IsRunning(handle); }

void Component::ScheduleCall(MemberKey key, std::function<void()> call, double delay, double repeatRate) {
    if (!element_) return;
    scene().delayedCalls().Add(this, key, std::move(call), delay, repeatRate);
}

void Component::CancelScheduled(const MemberKey& key) {
    if (element_ && delayedCallCount_ > 0) scene().delayedCalls().Cancel(this, key);
}

void Component::CancelInvoke() {
    if (element_ && delayedCallCount_ > 0) scene().delayedCalls().CancelAll(this);
}

bool Component::IsScheduled(const MemberKey* key) const {
    // A null key asks about any pending call of this component, as IsInvoking() without arguments
    // does.
    return element_ && delayedCallCount_ > 0 && scene().delayedCalls().IsPending(this, key);
}

void Component::AddMessageHandler(std::string name, std::function<void(const std::string&)> handler) {
    if (!messageHandlers_) messageHandlers_ = std::make_unique<std::vector<MessageHandler>>();
    // Replacing in place keeps names unique, so DeliverMessage can stop at the first match.
    for (auto& h : *messageHandlers_)
        if (h.name == name) {
            h.call = std::move(handler);
            return;
        }
    messageHandlers_->push_back({std::move(name), std::move(handler)});
}

bool Component::DeliverMessage(const std::string& name, const std::string& text) {
    if (!messageHandlers_) return false;
    for (auto& h : *messageHandlers_)
        if (h.name == name) {
            // A copy, so that the handler may register or replace handlers while it runs.
            auto call = h.call;
            call(text);
            return true;
        }
    return false;
}

}  // namespace engine
