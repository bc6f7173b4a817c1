#include "engine/core/Handle.hpp"

namespace engine {

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}

std::vector<uint32_t>& HandleTable::FreeList() {
    static std::vector<uint32_t> free;
    return free;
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
