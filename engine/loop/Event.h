#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/loop/MemberKey.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Failure.h"
#include "engine/scene/Object.h"

namespace engine {

// Names one Add(callable) subscription for its Remove.
struct EventToken {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const EventToken&) const = default;
};

// A multicast event: handlers run in subscription order. Raising is re-entrant (a handler may raise the
// same event, add or remove handlers): handlers added during a raise are first called by the next raise;
// handlers removed during a raise are not called by it. A receiver that is a scene object and has been
// destroyed is skipped and pruned. An exception from one handler is logged and the others still run.
// The event may even be destroyed by one of its own handlers.
template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        for (RaiseFrame* frame = raising_; frame; frame = frame->outer) frame->destroyed = true;
    }

    // Add(this, &RecipeView::HandleRecipeReceived). The same pair may be added twice and is then called twice.
    template <class T, class Method>
        requires std::is_member_function_pointer_v<Method> && std::invocable<Method, T*, Args&...>
    void Add(T* receiver, Method method) {
        auto entry = std::make_unique<Entry>();
        entry->receiverAddress = receiver;
        entry->method = MemberKey::Of(method);
        if constexpr (std::is_base_of_v<Object, T>) {
            entry->receiver = Handle<Object>(static_cast<Object*>(receiver));
            entry->checksReceiver = true;
        }
        entry->call = [receiver, method](Args&... args) { std::invoke(method, receiver, args...); };
        entries_.push_back(std::move(entry));
    }

    // Removes the latest subscription of that receiver and method; nothing if there is none.
    template <class T, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Remove(T* receiver, Method method) {
        const MemberKey key = MemberKey::Of(method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            Entry& e = **it;
            if (!e.removed && e.receiverAddress == static_cast<const void*>(receiver) && e.method == key) {
                Drop(e);
                return;
            }
        }
    }

    // Removes every subscription of the receiver.
    void RemoveAll(const void* receiver) {
        // Marked first and pruned once: pruning inside the walk would pull the list from under it.
        bool any = false;
        for (auto& e : entries_)
            if (!e->removed && e->receiverAddress == receiver) any = e->removed = true;
        if (any) PruneSoon();
    }

    template <class F>
        requires std::invocable<F&, Args&...>
    EventToken Add(F&& callable) {
        auto entry = std::make_unique<Entry>();
        entry->token = nextToken_++;
        entry->call = [f = std::forward<F>(callable)](Args&... args) mutable { std::invoke(f, args...); };
        const EventToken token{entry->token};
        entries_.push_back(std::move(entry));
        return token;
    }

    void Remove(EventToken token) {
        if (!token) return;
        for (auto& e : entries_)
            if (!e->removed && e->token == token.value) {
                Drop(*e);
                return;
            }
    }

    void Clear() {
        for (auto& e : entries_) e->removed = true;
        if (!entries_.empty()) PruneSoon();
    }

    std::size_t count() const {
        std::size_t n = 0;
        for (const auto& e : entries_) n += (!e->removed && !e->Dead()) ? 1 : 0;
        return n;
    }
    bool empty() const { return count() == 0; }

    void Raise(Args... args) {
        RaiseFrame frame{raising_};
        raising_ = &frame;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entry& e = *entries_[i];
            if (e.removed) continue;
            if (e.Dead()) {
                Drop(e);
                continue;
            }
            try {
                e.call(args...);
            } catch (...) {
                ReportFailure(e.checksReceiver ? e.receiver.get() : nullptr, "event handler", std::current_exception());
            }
            if (frame.destroyed) return;
        }
        raising_ = frame.outer;
        if (!raising_ && pruneNeeded_) Prune();
    }

private:
    struct Entry {
        std::function<void(Args&...)> call;
        const void* receiverAddress = nullptr;
        MemberKey method;
        Handle<Object> receiver;
        std::uint64_t token = 0;
        bool checksReceiver = false;
        bool removed = false;
        bool Dead() const { return checksReceiver && !receiver.alive(); }
    };
    struct RaiseFrame {
        RaiseFrame* outer;
        bool destroyed = false;
    };

    // Entries are only marked while a raise runs, so that the handler being called stays where it is.
    void Drop(Entry& e) {
        e.removed = true;
        PruneSoon();
    }
    void PruneSoon() {
        pruneNeeded_ = true;
        if (!raising_) Prune();
    }
    void Prune() {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        pruneNeeded_ = false;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    RaiseFrame* raising_ = nullptr;
    std::uint64_t nextToken_ = 1;
    bool pruneNeeded_ = false;
};

}  // namespace engine
