#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/loop/PendingOperation.h"

namespace engine {

class Component;
class RoutineScheduler;

// What a routine can wait for. Every wait but EndOfFrame ends in a later frame's routine pass (after
// Update), never in the frame in which the routine suspended.
struct NextFrame {};
struct EndOfFrame {};                       // after drawing, in the same frame
struct Seconds { double seconds = 0; };     // scaled time (Time::time)
struct RealSeconds { double seconds = 0; }; // real time (Time::realtimeSinceStartup), counts while paused
struct Until { std::function<bool()> predicate; };  // checked once per frame

// Names a started routine; reads as stopped once the routine has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    std::uint64_t id_ = 0;
};

namespace detail {

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Until, Routine, Operation };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    std::uint64_t routine = 0;
    PendingOperation* operation = nullptr;
    std::shared_ptr<PendingOperation> operationHold;
    std::int64_t suspendFrame = 0;
    std::uint64_t suspendTick = 0;
};

}  // namespace detail

// A C++20 coroutine run by the frame loop. Write a member function returning Routine and start it with
// Component::StartRoutine(Method()); the component owns it, and it runs on the main thread until its
// first co_await, then is resumed only by the loop:
//     co_await NextFrame{};  co_await EndOfFrame{};  co_await Seconds{0.5};  co_await RealSeconds{1};
//     co_await Until{[this] { return ready_; }};
//     co_await OtherRoutine();          // runs it nested (same owner) and waits for its end
//     co_await handle;                  // waits for a routine started elsewhere to end
//     auto op = co_await request;       // a shared_ptr<Derived of PendingOperation>, or one held by reference
// Do not write a capturing lambda as the coroutine: the lambda object dies before the routine runs on.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    explicit operator bool() const { return bool(handle_); }

    // Hands the coroutine to the scheduler, which destroys it from then on.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;

    template <class Op>
    struct SharedOperationAwaiter;
    template <class Op>
    struct OperationAwaiter;
    struct WaitAwaiter;
    struct NestedAwaiter;

public:
    struct promise_type {
        detail::WaitState wait;
        std::exception_ptr error;
        RoutineScheduler* scheduler = nullptr;
        std::uint64_t id = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(EndOfFrame);
        WaitAwaiter await_transform(Seconds wait);
        WaitAwaiter await_transform(RealSeconds wait);
        WaitAwaiter await_transform(Until wait);
        WaitAwaiter await_transform(RoutineHandle other);
        NestedAwaiter await_transform(Routine&& nested);

        template <class Op>
            requires std::is_base_of_v<PendingOperation, Op>
        SharedOperationAwaiter<Op> await_transform(std::shared_ptr<Op> operation) {
            return SharedOperationAwaiter<Op>{std::move(operation)};
        }

        template <class Op>
            requires std::is_base_of_v<PendingOperation, Op>
        OperationAwaiter<Op> await_transform(Op& operation) {
            return OperationAwaiter<Op>{&operation};
        }
    };

private:
    // Records the wait in the promise; the scheduler resumes the routine when it is over. False when
    // there is nothing to wait for (a routine awaited after it ended).
    static bool Suspend(Handle handle, detail::WaitState wait);

    struct WaitAwaiter {
        detail::WaitState wait;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle handle) { return Suspend(handle, std::move(wait)); }
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter {
        Handle nested;  // owned until the scheduler takes it
        explicit NestedAwaiter(Handle handle) : nested(handle) {}
        NestedAwaiter(NestedAwaiter&& other) noexcept : nested(std::exchange(other.nested, {})) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        ~NestedAwaiter() {
            if (nested) nested.destroy();
        }
        bool await_ready() const noexcept { return !nested; }
        bool await_suspend(Handle parent);  // false when the nested routine ended at once
        void await_resume() const noexcept {}
    };

    template <class Op>
    struct SharedOperationAwaiter {
        std::shared_ptr<Op> operation;
        bool await_ready() const { return !operation || operation->done(); }
        void await_suspend(Handle handle) {
            detail::WaitState wait;
            wait.kind = detail::WaitKind::Operation;
            wait.operation = operation.get();
            wait.operationHold = operation;
            Suspend(handle, std::move(wait));
        }
        std::shared_ptr<Op> await_resume() { return std::move(operation); }
    };

    template <class Op>
    struct OperationAwaiter {
        Op* operation;
        bool await_ready() const { return operation->done(); }
        void await_suspend(Handle handle) {
            detail::WaitState wait;
            wait.kind = detail::WaitKind::Operation;
            wait.operation = operation;
            Suspend(handle, std::move(wait));
        }
        Op& await_resume() { return *operation; }
    };
};

}  // namespace engine
