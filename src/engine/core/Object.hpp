#pragma once
// A scene object: name, tag, own active flag and active-in-hierarchy state,
// parent and children, one transform and its components. Objects are made and
// destroyed through the World; destruction is deferred to the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentCast.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Object;

// Told when an object's own active flag changes, with the tag it was watched
// with. One watcher per object at most (a pool learns this way that an
// instance was given back, without scanning its instances).
class ActiveSelfWatcher {
public:
    virtual void ActiveSelfChanged(Object& object, bool active, uint64_t tag) = 0;

protected:
    ~ActiveSelfWatcher() = default;
};

class Object final : public Tracked {
public:
    ~Object() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // Replaces the object's watcher (nothing: no watcher).
    void WatchActiveSelf(ActiveSelfWatcher* watcher, uint64_t tag = 0) {
        _activeWatcher = watcher;
        _activeWatchTag = watcher ? tag : 0;
    }
    ActiveSelfWatcher* ActiveSelfWatcherOf() const { return _activeWatcher; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    World& GetWorld() const { return *_world; }

    Object* Parent() const { return _parent; }
    const std::vector<Object*>& Children() const { return _children; }
    // A descendant by a path of child names ("Back/Slot"); "" or "." is this object.
    Object* FindChild(std::string_view path) const;
    // Names from the scene root down to this object, joined with '/'.
    std::string Path() const;

    // A number that changes whenever this object or an ancestor is re-parented
    // (and whenever MarkLineageChanged is called on it or an ancestor), so that
    // what was found up the parent chain can be kept until then. Never 0.
    uint64_t Lineage() const { return _lineage; }
    // Gives this object and its descendants a new lineage number: what was
    // found up their parent chains (a component along it) must be found again.
    void MarkLineageChanged();

    bool IsDestroyed() const { return _destroyPending || _destroyed; }
    bool IsPrototype() const { return _prototype; }
    bool IsDontDestroy() const;
    int SceneId() const { return _sceneId; }

    template <class T, class... Args> T* AddComponent(Args&&... args);
    // Adds a registered component by its type name; nothing when unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T> T* GetComponent() const {
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first in child order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && !_prototype) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Object* child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class DocumentBuilder;
    Object(World* world, std::string name);

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy && !_prototype) return;
        for (auto* t : GetComponents<T>())
            out.push_back(t);
        for (Object* child : _children)
            child->template CollectInChildren<T>(out, includeInactive);
    }
    Component* AttachComponent(std::unique_ptr<Component> component, uint32_t hooks);

    World* _world;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _constructing = false; // being built from a document: hooks wait
    bool _prototype = false;    // a template's prototype: never activated
    bool _destroyPending = false;
    bool _destroyed = false;
    int _sceneId = 0;
    Object* _parent = nullptr;
    std::vector<Object*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Transform _transform{this};
    ActiveSelfWatcher* _activeWatcher = nullptr;
    uint64_t _activeWatchTag = 0;
    uint64_t _lineage = 1;
};

namespace detail {
// A hook counts as overridden when the class's member differs from
// Component's; a member hidden by a protected or private override cannot be
// named from here, which also means that some class overrode it.
#define ENGINE_DETAIL_HOOK_CONCEPT(NAME)                                                                     \
    template <class T>                                                                                       \
    concept Names##NAME = requires {                                                                         \
        &T::NAME;                                                                                            \
    };                                                                                                       \
    template <class T, class Sig> constexpr bool Overrides##NAME() {                                         \
        if constexpr (!Names##NAME<T>)                                                                       \
            return true;                                                                                     \
        else                                                                                                 \
            return !std::is_same_v<decltype(&T::NAME), Sig>;                                                 \
    }
ENGINE_DETAIL_HOOK_CONCEPT(OnFrame)
ENGINE_DETAIL_HOOK_CONCEPT(OnAfterFrame)
ENGINE_DETAIL_HOOK_CONCEPT(OnFixedStep)
ENGINE_DETAIL_HOOK_CONCEPT(OnContactEnter)
ENGINE_DETAIL_HOOK_CONCEPT(OnContactExit)
ENGINE_DETAIL_HOOK_CONCEPT(OnApplicationPause)
ENGINE_DETAIL_HOOK_CONCEPT(OnApplicationFocus)
ENGINE_DETAIL_HOOK_CONCEPT(OnApplicationQuit)
#undef ENGINE_DETAIL_HOOK_CONCEPT

template <class T> constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if (OverridesOnFrame<T, void (Component::*)()>()) m |= kHookFrame;
    if (OverridesOnAfterFrame<T, void (Component::*)()>()) m |= kHookAfterFrame;
    if (OverridesOnFixedStep<T, void (Component::*)()>()) m |= kHookFixedStep;
    if (OverridesOnContactEnter<T, void (Component::*)(Collider&)>() ||
        OverridesOnContactExit<T, void (Component::*)(Collider&)>())
        m |= kHookContact;
    if (OverridesOnApplicationPause<T, void (Component::*)(bool)>() ||
        OverridesOnApplicationFocus<T, void (Component::*)(bool)>() ||
        OverridesOnApplicationQuit<T, void (Component::*)()>())
        m |= kHookApplication;
    return m;
}
} // namespace detail

template <class T, class... Args> T* Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), detail::HookMaskOf<T>());
    return raw;
}

inline bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _object && _object->ActiveInHierarchy() && !_object->IsDestroyed();
}

template <class T> T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _object->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return _object->GetComponentInParent<T>();
}

} // namespace engine
