#include "engine/core/Handle.hpp"

namespace engine {

// The table is never destroyed: an object kept in a static (a game held by a
// tool or a harness until the process exits) is destroyed during the exit's
// static teardown, and it must still find the table then, whichever order the
// statics go in.
std::vector<HandleTable::Slot>& HandleTable::Slots() {
    if (!s_slots) s_slots = new std::vector<Slot>(1);
    return *s_slots;
}

std::vector<uint32_t>& HandleTable::FreeList() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}

Handle HandleTable::Add() {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& s = slots[index];
    s.used = true;
    ++s.generation;
    return Handle{index, s.generation};
}

void HandleTable::Remove(Handle h) {
    auto& slots = Slots();
    if (h.index == 0 || h.index >= slots.size()) return;
    Slot& s = slots[h.index];
    if (!s.used || s.generation != h.generation) return;
    s.used = false;
    ++s.generation;
    FreeList().push_back(h.index);
}

} // namespace engine
