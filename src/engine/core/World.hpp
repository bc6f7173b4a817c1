#pragma once
// The world: every object, the frame loop, time, routines, services and scene
// switching. One world is current at a time; game code reaches it through
// World::Current() and the static helpers (Time, Random).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/DelayedCalls.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/SceneSwitcher.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Time.hpp"

namespace engine {

class DocumentLibrary;
class TemplateRef;
class SceneLoad;

// Where a service runs among the services that share a frame phase (and in
// the scene-entered call): lower first, equal priorities in the order the
// services were created. The list is the written-down order of the frame's
// services; a new service picks its place here.
enum class ServicePriority : int {
    Callbacks = 0,   // answers posted by simulated services, delivered before input is read
    Input = 10,      // joystick, pointer and back key
    Physics = 20,    // fixed steps and trigger contacts
    Navigation = 30, // the navigation mesh (rebuilt when a scene is entered)
    Tweens = 40,
    Camera = 50,
    Ui = 60, // widgets: followers placed after the camera has moved
    Audio = 70,
    Normal = 100, // services that take part in no phase or do not care
};

// A world-wide service that takes part in frame phases (physics, input,
// tweens, cameras, rendering), in the order of their priorities.
class WorldService {
public:
    virtual ~WorldService() = default;
    virtual ServicePriority Priority() const { return ServicePriority::Normal; }
    virtual void OnFixedStep(float /*fixedDt*/) {}
    virtual void OnAfterFixedStep() {} // trigger contact dispatch
    virtual void OnInput() {}
    virtual void OnTweens() {}
    virtual void OnCameraBrain() {}
    virtual void OnRender() {}
    // The old scene is gone and the new one is built and awake.
    virtual void OnSceneEntered(const std::string& /*sceneName*/) {}
};

struct WorldOptions {
    std::string dataDir;                 // root of scenes/ and templates/
    std::string saveDir;                 // where the save store and logs live
    uint32_t seed = 12345;               // engine random numbers
    std::unique_ptr<IDeviceClock> clock; // ManualClock when none is given
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();

    // ---- objects
    Object* CreateObject(std::string name, Object* parent = nullptr);
    // Deferred to the end of the frame; harmless when repeated.
    void Destroy(Object* object);
    void Destroy(Component* component);
    // Keeps the object (a root) alive across scene switches.
    void MarkDontDestroy(Object* object);
    const std::vector<Object*>& Roots() const { return _roots; }
    // An active root or descendant by path ("GameManager/Canvas"), or nothing.
    Object* FindObject(std::string_view path) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    size_t ObjectCount() const { return _objects.size(); }
    // Changes whenever an object changes its parent, so that what was found
    // up a parent chain can be kept until then.
    uint64_t HierarchyVersion() const { return _hierarchyVersion; }

    // ---- documents, templates and scenes
    DocumentLibrary& Documents() { return *_documents; }
    const std::string& DataDir() const { return _dataDir; }
    const std::string& SaveDir() const { return _saveDir; }
    // A fresh object tree from a template, under `parent` (or at the root of
    // the active scene), with the template's local placement.
    Object* Instantiate(const TemplateRef& templ, Transform* parent = nullptr);
    Object* Instantiate(const TemplateRef& templ, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
    bool SceneExists(std::string_view name) const;
    // Loads the scene at the start of the next frame: a Single load switches
    // to it (and drops direct loads asked for before it in the same frame),
    // an Additive one builds it beside the loaded scenes. False (with an
    // error logged) when the scene does not exist.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single) {
        return _scenes.LoadScene(name, mode);
    }
    // Loads in the background; nothing (with an error logged) when the scene
    // does not exist. Loads finish in the order they were asked for: one held
    // back holds the later ones too.
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name,
                                              LoadSceneMode mode = LoadSceneMode::Single) {
        return _scenes.LoadSceneAsync(name, mode);
    }
    // Removes a loaded scene and its objects at the start of the next frame,
    // after that frame's loads. Nothing (with an error logged) when no scene
    // of that name is loaded, and the error alone when it would be the last
    // scene left; when it was the active scene, the first scene left becomes
    // active.
    std::shared_ptr<SceneLoad> UnloadSceneAsync(std::string_view name) {
        return _scenes.UnloadSceneAsync(name);
    }
    // Whether a scene of that name is loaded (the first one when there are several).
    bool IsSceneLoaded(std::string_view name) const { return _scenes.IsSceneLoaded(name); }
    // Makes a loaded scene the active one, the scene that objects made at run
    // time belong to. False when no scene of that name is loaded.
    bool SetActiveScene(std::string_view name) { return _scenes.SetActiveScene(name); }
    // The loaded scenes' names in load order (the world's first scene is "").
    std::vector<std::string> LoadedSceneNames() const { return _scenes.LoadedSceneNames(); }
    const std::string& ActiveSceneName() const { return _scenes.ActiveSceneName(); }
    int ActiveSceneId() const { return _scenes.ActiveSceneId(); }
    // Called after each switch of a Single load with the new scene's name;
    // additive loads and unloads do not call it.
    void AddSceneEnteredListener(std::function<void(const std::string&)> listener) {
        _scenes.AddSceneEnteredListener(std::move(listener));
    }

    // ---- time and injected services
    TimeState& GetTime() { return _time; }
    const TimeState& GetTime() const { return _time; }
    IDeviceClock& Clock() { return *_clock; }
    void SetClock(std::unique_ptr<IDeviceClock> clock) { _clock = std::move(clock); }
    RandomSource& GetRandom() { return _random; }

    template <class T> T& Service();
    template <class T> T* FindService() const;

    // ---- the frame loop
    // Runs one frame of `dt` real seconds through every phase, in order.
    void Step(float dt);
    void SetApplicationPause(bool paused);
    void SetApplicationFocus(bool focused);
    // Tells every component the application quits, then destroys everything.
    void Quit();
    bool IsQuitting() const { return _quitting; }
    int64_t FrameCount() const { return _time.frameCount; }

    // ---- routines and delayed calls (used through Component)
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines(const Component* owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    void AddDelayedCall(Component* owner, std::function<void()> action, float seconds, bool realTime);
    void CancelDelayedCalls(const Component* owner);
    size_t RoutineCount() const { return _routines.Count(); }
    size_t DelayedCallCount() const { return _delayedCalls.Count(); }

    // ---- used by the document loader
    Object* CreateConstructingObject(std::string name, Object* parent, bool prototype);
    void Awaken(Object* root);
    // Removes a tree whose build failed; no hook has run on it.
    void DiscardUnbuilt(Object* root);

    // Faults: exceptions thrown by hooks, routines, wait conditions and delayed
    // calls, each logged and contained by the loop. The boot reads them to tell
    // a start-up that broke from one that is still on its way.
    uint64_t FaultCount() const { return _faultCount; }
    // The latest fault's log line (empty before the first).
    const std::string& LastFault() const { return _lastFault; }

    // Calls a hook, logging (not propagating) what it throws.
    template <class F> void Guard(const Component* c, const char* hook, F&& f);
    // Logs an exception thrown by a hook or a delayed call of `c` (which may be
    // null) and counts it as a fault.
    void ReportHookError(const Component* c, const char* hook, const char* what);
    // Logs a fault's line and counts it (routines and their wait conditions).
    void RecordFault(std::string text);

private:
    friend class Object;
    friend class Component;
    friend class Transform;
    friend class SceneSwitcher;

    void ActivateHierarchy(Object* o);
    void DeactivateHierarchy(Object* o);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void CreateComponentHooks(Component* c);
    void RegisterHooks(Component* c);
    void UnregisterHooks(Component* c);
    // A switched-on component joins the hook lists of its hooks at its place
    // in the order and leaves them when switched off.
    void ListHooks(Component* c);
    void UnlistHooks(Component* c);
    void QueueStart(Component* c);
    void AttachRoot(Object* o);
    void DetachRoot(Object* o);
    void SetSceneRecursive(Object* o, int sceneId);

    void RunStarts();
    void RunFixedSteps();
    void RunHookPhase(HookPhase phase);
    // The loop of one hook phase, calling `call(component)` for each in turn.
    template <class Call> void RunHooks(int list, Call call);
    template <class F> void RunServicePhase(F&& call);
    void AddService(std::unique_ptr<WorldService> service);
    void MergeNewServices();
    void ProcessDestroys();
    void DestroyNow(Object* o);
    void DestroyComponentNow(Component* c);
    // Frees the objects of a tree listed parents first.
    void FreeObjects(const std::vector<Object*>& nodes);
    // For the scene switcher: destroys at once the roots of scene `sceneId`,
    // or of every scene (objects kept across switches aside) for kAllScenes;
    // and tells the services that a scene was entered.
    static constexpr int kAllScenes = -2;
    void DestroySceneRoots(int sceneId);
    void NotifySceneEntered(const std::string& name);
    void CompactHookLists();
    void ForEachComponent(const std::function<void(Component*)>& f, uint32_t hookBit);

    std::string _dataDir;
    std::string _saveDir;
    std::unique_ptr<DocumentLibrary> _documents;
    std::unique_ptr<IDeviceClock> _clock;
    RandomSource _random;
    TimeState _time;
    double _fixedAccumulator = 0;

    std::vector<std::unique_ptr<Object>> _objects;
    std::unordered_map<const Object*, size_t> _objectIndex;
    std::vector<Object*> _roots;
    std::vector<Object*> _prototypes;
    std::vector<Ref<Object>> _pendingDestroy;
    std::vector<Ref<Component>> _pendingComponentDestroy;
    std::vector<Ref<Component>> _pendingStart;
    // One list per hook phase of the switched-on components that override the
    // hook, in the order the components were added. A component switched off
    // leaves a gap (filled in at the end of the frame), so that a phase that
    // is running keeps its place.
    struct HookEntry {
        uint64_t order;
        Component* component; // null: switched off since
    };
    std::vector<HookEntry> _hookLists[kHookPhaseCount];
    // Where each running phase stands in its list (npos when not running), so
    // that a component listed before that point moves it along.
    size_t _hookCursor[kHookPhaseCount] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
    uint64_t _nextHookOrder = 1;
    bool _hookListsDirty = false;
    uint64_t _hierarchyVersion = 1;

    RoutineScheduler _routines;
    DelayedCalls _delayedCalls;

    // Services in the order they were made (and are destroyed), found by type
    // through a slot per service class, and run in phases by priority.
    std::vector<std::unique_ptr<WorldService>> _services;
    std::vector<WorldService*> _serviceSlots;
    std::vector<WorldService*> _phaseOrder;
    std::vector<WorldService*> _newServices; // made while a phase ran
    bool _inServicePhase = false;

    static constexpr int kDontDestroySceneId = -1;
    SceneSwitcher _scenes;
    bool _quitting = false;
    uint64_t _faultCount = 0;
    std::string _lastFault;
};

template <class F> void World::Guard(const Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportHookError(c, hook, e.what());
    } catch (...) {
        ReportHookError(c, hook, "unknown exception");
    }
}

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : _objects) {
        if (o->_prototype || o->IsDestroyed()) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        for (const auto& c : o->Components())
            if (!c->IsDestroyed())
                if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : _objects) {
        if (o->_prototype || o->IsDestroyed()) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        for (const auto& c : o->Components())
            if (!c->IsDestroyed())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    return out;
}

namespace detail {
// A small number per service class, handed out on first use, so that finding
// a service is one index instead of a search by type name.
size_t NextServiceSlot();
template <class T> size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
}
} // namespace detail

template <class T> T& World::Service() {
    static_assert(std::is_base_of_v<WorldService, T>);
    if (T* existing = FindService<T>()) return *existing;
    auto s = std::make_unique<T>(*this);
    T* raw = s.get();
    const size_t slot = detail::ServiceSlot<T>();
    if (_serviceSlots.size() <= slot) _serviceSlots.resize(slot + 1, nullptr);
    _serviceSlots[slot] = raw;
    AddService(std::move(s));
    return *raw;
}

template <class T> T* World::FindService() const {
    const size_t slot = detail::ServiceSlot<T>();
    return slot < _serviceSlots.size() ? static_cast<T*>(_serviceSlots[slot]) : nullptr;
}

} // namespace engine
