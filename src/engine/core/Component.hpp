#pragma once
// Behaviour attached to an Object. Hooks are named by role; the frame loop
// visits a hook only on components whose class overrides it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class Object;
class Transform;
class World;
class Collider;
class DocumentBuilder;

// Bits of the hooks a component class overrides (computed when it is added).
enum HookBits : uint32_t {
    kHookFrame = 1u << 0,
    kHookAfterFrame = 1u << 1,
    kHookFixedStep = 1u << 2,
    kHookContact = 1u << 3,
    kHookApplication = 1u << 4,
};

// The per-component hook lists the frame loop keeps, one per frame phase that
// visits components.
enum class HookPhase : int { Frame, AfterFrame, FixedStep };
inline constexpr int kHookPhaseCount = 3;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    Object* GetObject() const { return _object; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const std::string& Name() const; // the object's name

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return _destroyed; }
    bool IsStarted() const { return _started; }

    // The registered type name ("FarmBuilding"), or the C++ name when unregistered.
    std::string TypeName() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Routines owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls `action` after `seconds` of game time (or real time), unless the
    // component is destroyed first.
    void Invoke(std::function<void()> action, float seconds, bool realTime = false);
    void CancelInvokes();

    // Hooks. Override what the component needs.
    virtual void OnCreated() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnFixedStep() {}
    virtual void OnContactEnter(Collider& /*other*/) {}
    virtual void OnContactExit(Collider& /*other*/) {}
    virtual void OnDestroyed() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Object;
    friend class World;
    friend class DocumentBuilder;
    friend class RoutineScheduler;
    Object* _object = nullptr;
    bool _enabled = true;
    bool _created = false;   // OnCreated has run
    bool _activated = false; // OnActivate ran and OnDeactivate has not since
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
    uint32_t _hooks = 0;
    // Place among the components with hooks, in the order they were added;
    // the frame's hook lists keep it while the component is switched on.
    uint64_t _hookOrder = 0;
    uint32_t _hookListed = 0; // bit i: in hook list i
    int _routineCount = 0;
};

} // namespace engine

#include "engine/core/Object.hpp"
