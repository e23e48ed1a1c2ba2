#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Object;
void Destroy(Object* object);
void DestroyImmediate(Object* object);

// The base of everything that lives in the scene: elements and their components. Every object holds a
// slot in one table; a Handle<T> remembers the slot and its generation, so a handle to a destroyed
// object reads empty even when the slot has since been reused. Objects are used on the main thread only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Where the object sits, for log lines: "Canvas/Header/Title" or "Canvas/Header/Title (Text)".
    virtual std::string DebugPath() const = 0;

    // The scene the object belongs to.
    virtual Scene& scene() const = 0;

    // True once Destroy was asked for; the object still works until the end of the frame.
    bool pendingDestroy() const { return pendingDestroy_; }

    std::uint32_t handleSlot() const { return slot_; }
    std::uint32_t handleGeneration() const { return generation_; }

private:
    friend class Scene;
    friend void Destroy(Object*);
    friend void DestroyImmediate(Object*);
    std::uint32_t slot_;
    std::uint32_t generation_;
    bool pendingDestroy_ = false;
};

// Destroys an element (with its whole subtree) or a component at the end of the current frame, after the
// end-of-frame routines. Safe inside the object's own Update, an event it raises or a routine it owns.
// Calling it again, or on nullptr, does nothing.
void Destroy(Object* object);

// Destroys at once, with OnDisable and OnDestroy. For code outside the frame (tear-down, tests); asked
// for while the loop runs a frame, it falls back to Destroy, as the object may be in the middle of a call.
void DestroyImmediate(Object* object);

namespace detail {

struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 stays empty so that a default handle reads empty. The table is never freed, so that objects
// and handles living in statics may still be destroyed or read while the program exits.
inline std::vector<ObjectSlot>& objectSlots = *new std::vector<ObjectSlot>(1);

inline Object* LookupObject(std::uint32_t slot, std::uint32_t generation) {
    if (slot == 0 || slot >= objectSlots.size()) return nullptr;
    const ObjectSlot& s = objectSlots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace detail
}  // namespace engine
