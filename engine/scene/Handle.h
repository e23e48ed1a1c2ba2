#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/scene/Object.h"

namespace engine {

// A weak reference to a scene object. It reads empty (get() == nullptr, false in a condition) once the
// object is destroyed, so it may be kept across frames where a raw pointer may not.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object)
        : slot_(object ? static_cast<const Object*>(object)->handleSlot() : 0),
          generation_(object ? static_cast<const Object*>(object)->handleGeneration() : 0) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(const Handle<U>& other) : slot_(other.slot_), generation_(other.generation_) {}

    T* get() const {
        Object* object = detail::LookupObject(slot_, generation_);
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() { slot_ = generation_ = 0; }

    // Two handles are equal when they name the same object (or both were never set).
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return slot_ == other.slot_ && generation_ == other.generation_;
    }

    std::uint64_t key() const { return (std::uint64_t(slot_) << 32) | generation_; }

private:
    template <class U>
    friend class Handle;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
    std::size_t operator()(const engine::Handle<T>& h) const noexcept { return std::hash<std::uint64_t>{}(h.key()); }
};
