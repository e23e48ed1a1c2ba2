#include "engine/scene/Object.h"

namespace engine {
namespace {

std::vector<std::uint32_t>& freeSlots() {
    static auto& slots = *new std::vector<std::uint32_t>();
    return slots;
}

}  // namespace

Object::Object() {
    auto& table = detail::objectSlots;
    auto& free = freeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(table.size());
        table.emplace_back();
    }
    table[slot_].object = this;
    generation_ = table[slot_].generation;
}

Object::~Object() {
    auto& s = detail::objectSlots[slot_];
    s.object = nullptr;
    // Generation 0 is never handed out, so that a default handle can never match a slot.
    if (++s.generation == 0) s.generation = 1;
    freeSlots().push_back(slot_);
}

}  // namespace engine
