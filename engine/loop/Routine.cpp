/*
 * Turns each co_await into a WaitState in the routine's promise, where the scheduler reads it to
 * decide when to resume. The await_transform overloads fill in the state, and Suspend stamps and
 * stores it once the coroutine is suspended. A nested routine goes to the scheduler instead, which
 * starts it at once.
 */
#include "engine/loop/Routine.h"

#include "engine/loop/RoutineScheduler.h"
#include "engine/loop/Time.h"

namespace engine {

namespace {
detail::WaitState MakeWait(detail::WaitKind kind) {
    detail::WaitState wait;
    wait.kind = kind;
    return wait;
}
}  // namespace

// Returning false makes the coroutine go straight on, as when the routine it wants to wait for has
// already ended.
bool Routine::Suspend(Handle handle, detail::WaitState wait) {
    auto& promise = handle.promise();
    if (wait.kind == detail::WaitKind::Routine && (!promise.scheduler || !promise.scheduler->IsRunning(RoutineHandle(wait.routine))))
        return false;
    // The frame and tick let the scheduler tell a wait begun in the current frame or pass from an
    // older one.
    wait.suspendFrame = Time::frameCount();
    wait.suspendTick = promise.scheduler ? promise.scheduler->tick() : 0;
    promise.wait = std::move(wait);
    return true;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) { return {MakeWait(detail::WaitKind::NextFrame)}; }

Routine::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) { return {MakeWait(detail::WaitKind::EndOfFrame)}; }

Routine::WaitAwaiter Routine::promise_type::await_transform(Seconds wait) {
    auto state = MakeWait(detail::WaitKind::ScaledTime);
    // The end is fixed when the wait begins: Seconds{0.5} at time 2.0 ends in the first later
    // frame at 2.5 or after.
    state.until = Time::time() + wait.seconds;
    return {std::move(state)};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(RealSeconds wait) {
    auto state = MakeWait(detail::WaitKind::RealTime);
    state.until = Time::realtimeSinceStartup() + wait.seconds;
    return {std::move(state)};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Until wait) {
    auto state = MakeWait(detail::WaitKind::Until);
    state.predicate = std::move(wait.predicate);
    return {std::move(state)};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(RoutineHandle other) {
    auto state = MakeWait(detail::WaitKind::Routine);
    state.routine = other.id();
    return {std::move(state)};
}

Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested) { return NestedAwaiter(nested.release()); }

bool Routine::NestedAwaiter::await_suspend(Handle parent) {
    auto& promise = parent.promise();
    if (!promise.scheduler) return false;
    // The exchange empties the awaiter, so its destructor does not destroy a coroutine the
    // scheduler now owns.
    return promise.scheduler->StartNested(Routine(std::exchange(nested, {})), promise);
}

}  // namespace engine
