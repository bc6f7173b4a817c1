#pragma once
// Lists of Refs in which each live item stands once: the registries that
// components join when switched on and leave when switched off. Entries whose
// item has been destroyed are dropped whenever the list changes.
//
//   engine::AddLive(_canvases, canvas);      // in OnActivate
//   engine::RemoveLive(_canvases, canvas);   // in OnDeactivate
#include <algorithm>
#include <vector>

#include "engine/core/Handle.hpp"

namespace engine {

// Adds `item` unless it is listed already (nothing for no item).
template <class T> void AddLive(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    if (!item || std::find(list.begin(), list.end(), item) != list.end()) return;
    list.emplace_back(item);
}

// Removes `item`.
template <class T> void RemoveLive(std::vector<Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
}

} // namespace engine
