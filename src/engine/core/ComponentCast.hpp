#pragma once
// A dynamic_cast of a component to T that remembers, per concrete class, where
// T sits in it (or that it is not there). Looking a component up by type is
// done many times a frame; a plain dynamic_cast compares type names along the
// class tree on every miss, while the answer never changes for a given
// concrete class: within one most-derived class, the T part is always at the
// same distance from the Component part.
//
//   if (auto* body = engine::ComponentCast<RigidBody>(component)) ...
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {

namespace detail {

// Concrete class (its type_info) -> the offset from the Component part to the
// T part, or kNoCast. Open addressing, grown at half full.
class CastCache {
public:
    static constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;

    // The remembered offset; false when the class has not been seen yet.
    bool Find(const std::type_info* type, std::ptrdiff_t& offset) const {
        if (_slots.empty()) return false;
        for (size_t i = Home(type);; i = (i + 1) & (_slots.size() - 1)) {
            const Slot& s = _slots[i];
            if (s.type == type) {
                offset = s.offset;
                return true;
            }
            if (!s.type) return false;
        }
    }
    void Add(const std::type_info* type, std::ptrdiff_t offset) {
        if ((_used + 1) * 2 > _slots.size()) Grow();
        Place(type, offset);
        ++_used;
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    size_t Home(const std::type_info* type) const {
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type));
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (_slots.size() - 1);
    }
    void Place(const std::type_info* type, std::ptrdiff_t offset) {
        size_t i = Home(type);
        while (_slots[i].type)
            i = (i + 1) & (_slots.size() - 1);
        _slots[i] = {type, offset};
    }
    void Grow() {
        std::vector<Slot> old = std::move(_slots);
        _slots.assign(old.empty() ? 32 : old.size() * 2, Slot{});
        for (const Slot& s : old)
            if (s.type) Place(s.type, s.offset);
    }
    std::vector<Slot> _slots;
    size_t _used = 0;
};

// Never destroyed, like the handle table: a world kept in a static until the
// process exits looks components up while it quits, after statics made later
// than it (a cache first used after the world was made) are gone.
template <class T> CastCache& CastCacheOf() {
    static auto* cache = new CastCache;
    return *cache;
}

} // namespace detail

// The same answer as dynamic_cast<T*>(c).
template <class T, class C> T* ComponentCast(C* c) {
    static_assert(std::is_base_of_v<Component, C>);
    if (!c) return nullptr;
    if constexpr (std::is_base_of_v<T, C>) {
        return c;
    } else {
        using Bytes = std::conditional_t<std::is_const_v<C>, const char*, char*>;
        const std::type_info* type = &typeid(*c);
        detail::CastCache& cache = detail::CastCacheOf<std::remove_cv_t<T>>();
        std::ptrdiff_t offset = 0;
        if (!cache.Find(type, offset)) {
            T* t = dynamic_cast<T*>(c);
            offset = t ? reinterpret_cast<Bytes>(t) - reinterpret_cast<Bytes>(c) : detail::CastCache::kNoCast;
            cache.Add(type, offset);
            return t;
        }
        if (offset == detail::CastCache::kNoCast) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<Bytes>(c) + offset);
    }
}

} // namespace engine
