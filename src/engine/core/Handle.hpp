#pragma once
// Generation-checked handles: a Ref<T> tests as absent once the object or
// component it names has been destroyed, however long the Ref is kept.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

// Process-wide slot table. Slot 0 is never used, so a default Handle is absent.
class HandleTable {
public:
    static Handle Add();
    static void Remove(Handle h);
    static bool Alive(Handle h) {
        const std::vector<Slot>* slots = s_slots; // none yet: nothing was ever added
        return slots && h.index != 0 && h.index < slots->size() &&
               (*slots)[h.index].generation == h.generation && (*slots)[h.index].used;
    }

private:
    struct Slot {
        uint32_t generation = 0;
        bool used = false;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
    // Made on first use and never destroyed; read directly by Alive, which
    // every Ref dereference calls.
    static inline std::vector<Slot>* s_slots = nullptr;
};

// Base of everything a Ref can name.
class Tracked {
public:
    Tracked() : _handle(HandleTable::Add()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { HandleTable::Remove(_handle); }
    Handle GetHandle() const { return _handle; }

private:
    Handle _handle;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            _ptr = p;
            _handle = static_cast<const Tracked*>(p)->GetHandle();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return HandleTable::Alive(_handle) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Ref(); }
    // True when the Ref was ever given something, even if it is gone now.
    bool WasSet() const { return _handle.index != 0; }

private:
    T* _ptr = nullptr;
    Handle _handle{};
};

template <class T, class U> Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.Get()));
}

} // namespace engine
