// World.cpp, in this order:
//   world          the current world, hook faults and the fault record
//   objects        making, finding and parenting objects; kept across scenes
//   activation     switching components and hierarchies on and off, hook lists
//   destruction    deferred destruction of objects and components
//   routines and delayed calls
//   scenes         what the scene switcher asks of the world
//   instantiate    objects from templates
//   the frame      services, fixed steps, Step (the phase order) and the
//                  application pause, focus and quit calls
#include "engine/core/World.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/text/Format.hpp"

namespace engine {
namespace {
// Shared by the whole program, not held per world. The constructor, MakeCurrent, Step, Quit and
// the application calls point it at their own world, so hooks they run reach that world through
// World::Current().
World* g_current = nullptr;
// Caps the catch-up work of one long frame. RunFixedSteps drops what is left beyond one step when
// the cap is reached.
constexpr int kMaxFixedStepsPerFrame = 16;

constexpr int Index(HookPhase phase) {
    return static_cast<int>(phase);
}
// The override bit and the hook's name (for error messages) of each hook list.
constexpr uint32_t kHookPhaseBits[kHookPhaseCount] = {kHookFrame, kHookAfterFrame, kHookFixedStep};
constexpr const char* kHookPhaseNames[kHookPhaseCount] = {"OnFrame", "OnAfterFrame", "OnFixedStep"};
// The two tables above, _hookLists and _hookCursor are all indexed by phase number, so a reordered
// enum would pair a hook with the wrong bit and name. This stops the build instead.
static_assert(Index(HookPhase::Frame) == 0 && Index(HookPhase::AfterFrame) == 1 &&
              Index(HookPhase::FixedStep) == 2);
} // namespace

namespace detail {
// One counter serves every world and service class, so a class has the same slot number in each
// world. A world that never made a given service simply has null, or no entry, at that slot.
size_t NextServiceSlot() {
    static size_t next = 0;
    return next++;
}
} // namespace detail

// ---------------------------------------------------------------- world

World::World(WorldOptions options)
    : _dataDir(std::move(options.dataDir)), _saveDir(std::move(options.saveDir)),
      _clock(std::move(options.clock)), _random(options.seed), _routines(*this), _delayedCalls(*this),
      _scenes(*this) {
    if (!_clock) _clock = std::make_unique<ManualClock>();
    // Reads the member, not the option: options.dataDir has already been moved from in the
    // initializer list.
    _documents = std::make_unique<DocumentLibrary>(*this, _dataDir);
    g_current = this;
}

World::~World() {
    World* previous = g_current;
    // Hooks that run during teardown must find this world through Current(), even if another one
    // was current. The last line of the destructor puts the other one back, or null if this was
    // the current world.
    g_current = this;
    _quitting = true;
    // Routines go first: their frames may refer to objects.
    _routines.StopEverything();
    _routines.Sweep();
    // OnDestroyed hooks may create new roots, so the teardown repeats, but at most four times, so
    // that hooks which keep making objects can't hold it up forever.
    for (int pass = 0; pass < 4 && !_roots.empty(); ++pass) {
        // A copy, because DestroyNow takes each root out of _roots while this loop runs.
        auto roots = _roots;
        for (Object* r : roots)
            if (!r->_destroyed) DestroyNow(r);
        _routines.StopEverything();
        _routines.Sweep();
    }
    _delayedCalls.Clear();
    // Whatever is left (prototypes, objects made during teardown) goes without hooks.
    _roots.clear();
    _prototypes.clear();
    _objectIndex.clear();
    _objects.clear();
    // The lists of plain service pointers are emptied before _services, which owns what they point
    // to. Services go after the objects, so OnDestroyed hooks could still use them.
    _phaseOrder.clear();
    _newServices.clear();
    _serviceSlots.clear();
    _services.clear();
    g_current = previous == this ? nullptr : previous;
}

World& World::Current() {
    // Code that may run without a world should ask CurrentOrNull() instead, which gives null
    // rather than throwing.
    if (!g_current) throw std::logic_error("no current world");
    return *g_current;
}
World* World::CurrentOrNull() {
    return g_current;
}
void World::MakeCurrent() {
    g_current = this;
}

void World::ReportHookError(const Component* c, const char* hook, const char* what) {
    // Both the component and its object may be missing; each then shows as "?", as in "?.OnStart
    // on '?' threw: ...".
    const std::string where = c && c->GetObject() ? c->GetObject()->Path() : std::string("?");
    RecordFault(
        Format("{0}.{1} on '{2}' threw: {3}", c ? c->TypeName() : std::string("?"), hook, where, what));
}

void World::RecordFault(std::string text) {
    // Logged before the move below, which leaves `text` without its contents.
    Log::Error(text);
    ++_faultCount;
    _lastFault = std::move(text);
}

// ---------------------------------------------------------------- objects

Object* World::CreateObject(std::string name, Object* parent) {
    auto owned = std::unique_ptr<Object>(new Object(this, std::move(name)));
    Object* o = owned.get();
    // The index is noted before the push, when size() is still the position the object is about to
    // take. FreeObjects relies on this map to find an object without a search.
    _objectIndex[o] = _objects.size();
    _objects.push_back(std::move(owned));
    if (parent) {
        o->_parent = parent;
        // A child takes prototype state, scene and activity from its parent. Below a prototype it
        // is never active, whatever the parent's own flag says.
        o->_prototype = parent->_prototype;
        parent->_children.push_back(o);
        o->_sceneId = parent->_sceneId;
        o->_activeInHierarchy = parent->_activeInHierarchy && !parent->_prototype;
    } else {
        AttachRoot(o);
        o->_activeInHierarchy = true;
    }
    return o;
}

Object* World::CreateConstructingObject(std::string name, Object* parent, bool prototype) {
    auto owned = std::unique_ptr<Object>(new Object(this, std::move(name)));
    Object* o = owned.get();
    _objectIndex[o] = _objects.size();
    _objects.push_back(std::move(owned));
    // While this is set, ActivateHierarchy passes the object by and StartRoutine refuses its
    // components, so no hook runs on a half-built tree. Awaken clears it.
    o->_constructing = true;
    o->_prototype = prototype;
    if (parent) {
        o->_parent = parent;
        parent->_children.push_back(o);
        o->_sceneId = parent->_sceneId;
    } else if (prototype) {
        // A prototype without a parent is kept out of _roots, so FindObject and the destruction of
        // a scene's roots don't come across it.
        _prototypes.push_back(o);
    } else {
        AttachRoot(o);
    }
    return o;
}

void World::Awaken(Object* root) {
    // The flag is cleared through the whole tree before anything is activated, since
    // ActivateHierarchy skips every object that still has it, along with that object's children.
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->_constructing = false;
        for (Object* c : o->_children)
            stack.push_back(c);
    }
    if (root->_prototype || root->_destroyed) return;
    // An object built under an inactive parent stays inactive here and gets no creation hooks yet.
    const bool parentActive = !root->_parent || root->_parent->_activeInHierarchy;
    if (root->_activeSelf && parentActive) ActivateHierarchy(root);
}

void World::DiscardUnbuilt(Object* root) {
    if (!root) return;
    // The list grows while it is walked, which puts every parent before its children, the order
    // FreeObjects asks for.
    std::vector<Object*> nodes{root};
    for (size_t i = 0; i < nodes.size(); ++i)
        for (Object* c : nodes[i]->_children)
            nodes.push_back(c);
    if (root->_parent) {
        auto& sib = root->_parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), root), sib.end());
    } else {
        // A tree without a parent is in either _roots or _prototypes; erasing from both is
        // harmless where it is absent.
        DetachRoot(root);
        _prototypes.erase(std::remove(_prototypes.begin(), _prototypes.end(), root), _prototypes.end());
    }
    FreeObjects(nodes);
}

void World::FreeObjects(const std::vector<Object*>& nodes) {
    // Children first, so that no freed object is still some parent's child.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        Object* n = *it;
        for (auto& c : n->_components)
            UnregisterHooks(c.get());
        auto idx = _objectIndex.find(n);
        if (idx == _objectIndex.end()) continue;
        const size_t i = idx->second;
        _objectIndex.erase(idx);
        // The gap is filled with the last object, so removal moves no others. With five objects
        // and i = 1, the one at 4 moves to 1, its index is rewritten to 1 and the last place is
        // dropped. The order of _objects is therefore not the order of creation.
        if (i != _objects.size() - 1) {
            std::swap(_objects[i], _objects.back());
            _objectIndex[_objects[i].get()] = i;
        }
        _objects.pop_back();
    }
}

void World::AttachRoot(Object* o) {
    _roots.push_back(o);
    // A root already marked as kept across scenes keeps its mark. Any other joins the active scene
    // with all its children, even if it belonged to a different one before.
    if (o->_sceneId != kDontDestroySceneId) SetSceneRecursive(o, _scenes.ActiveSceneId());
}

void World::DetachRoot(Object* o) {
    _roots.erase(std::remove(_roots.begin(), _roots.end(), o), _roots.end());
}

void World::SetSceneRecursive(Object* o, int sceneId) {
    o->_sceneId = sceneId;
    for (Object* c : o->_children)
        SetSceneRecursive(c, sceneId);
}

void World::MarkDontDestroy(Object* object) {
    if (!object) return;
    // The mark goes on the topmost parent and its whole tree, because DestroySceneRoots looks only
    // at the scene id of roots. Marking a child therefore keeps everything around it as well.
    Object* root = object;
    while (root->_parent)
        root = root->_parent;
    SetSceneRecursive(root, kDontDestroySceneId);
}

Object* World::FindObject(std::string_view path) const {
    // "GameManager/Canvas/Title" splits into the root name "GameManager" and the rest
    // "Canvas/Title", which FindChild resolves. Without a slash the whole path is the root's name.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Object* r : _roots) {
        if (r->IsDestroyed() || !r->_activeInHierarchy || r->Name() != first) continue;
        Object* o = slash == std::string_view::npos ? r : r->FindChild(path.substr(slash + 1));
        // When the path fails or ends at an inactive object, the search goes on, as another root
        // may have the same name.
        if (o && o->_activeInHierarchy) return o;
    }
    return nullptr;
}

void World::Destroy(Object* object) {
    if (!object || object->_destroyed || object->_destroyPending) return;
    if (object->_prototype) return; // prototypes live as long as the world
    // Only queues the object: it stays usable until ProcessDestroys runs. The flag keeps repeated
    // calls from queueing it twice.
    object->_destroyPending = true;
    _pendingDestroy.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyed) return;
    _pendingComponentDestroy.emplace_back(component);
}

// ---------------------------------------------------------------- activation

void World::CreateComponentHooks(Component* c) {
    if (c->_created || c->_destroyed) return;
    // Set before the hook runs, so OnCreated runs at most once, even if it throws or activates its
    // own object again. Whether the component is enabled plays no part: disabled ones are created
    // too.
    c->_created = true;
    Guard(c, "OnCreated", [&] { c->OnCreated(); });
}

void World::QueueStart(Component* c) {
    // A component switched off and on before its start is queued once, and one that has started is
    // never queued again.
    if (c->_started || c->_startQueued) return;
    c->_startQueued = true;
    _pendingStart.emplace_back(c);
}

void World::ActivateComponent(Component* c) {
    if (c->_destroyed || !c->_enabled || c->_activated || !c->_created) return;
    c->_activated = true;
    // Listed before OnActivate, but RunHooks passes it over until RunStarts has set _started, so
    // OnStart comes before the first OnFrame.
    ListHooks(c);
    Guard(c, "OnActivate", [&] { c->OnActivate(); });
    QueueStart(c);
}

void World::DeactivateComponent(Component* c) {
    if (!c->_activated) return;
    c->_activated = false;
    // The flag and the list entries go before the hook, so OnDeactivate already sees the component
    // switched off. Routines are not touched here; DeactivateHierarchy and the destroy functions
    // stop them.
    UnlistHooks(c);
    Guard(c, "OnDeactivate", [&] { c->OnDeactivate(); });
}

void World::ActivateHierarchy(Object* o) {
    if (o->_destroyed || o->_prototype) return;
    // The whole tree counts as active before any hook runs, so a creation hook
    // finds the components of its children.
    std::vector<Object*> nodes;
    std::vector<Object*> stack{o};
    while (!stack.empty()) {
        Object* n = stack.back();
        stack.pop_back();
        // A branch that is already active is left alone with all below it, so its hooks don't run
        // a second time.
        if (n->_destroyed || n->_constructing || n->_activeInHierarchy) continue;
        // The own switch of `o` is not tested, so callers check it first, as Awaken does. A child
        // switched off keeps its whole branch inactive.
        if (n != o && !n->_activeSelf) continue;
        n->_activeInHierarchy = true;
        nodes.push_back(n);
        // Pushed in reverse so that the first child is popped first: hooks run parent before
        // child, and siblings in their order.
        for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it)
            stack.push_back(*it);
    }
    for (Object* n : nodes) {
        // Walked by index, with the size read anew each time, because a hook may add components to
        // this object and move the vector's storage.
        for (size_t i = 0; i < n->_components.size(); ++i) {
            if (!n->_activeInHierarchy) break; // a hook switched the object off again
            Component* c = n->_components[i].get();
            CreateComponentHooks(c);
            if (!n->_activeInHierarchy) break;
            ActivateComponent(c);
        }
    }
}

void World::DeactivateHierarchy(Object* o) {
    std::vector<Object*> nodes;
    std::vector<Object*> stack{o};
    while (!stack.empty()) {
        Object* n = stack.back();
        stack.pop_back();
        if (!n->_activeInHierarchy) continue;
        nodes.push_back(n);
        for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it)
            stack.push_back(*it);
    }
    // As in ActivateHierarchy, the flags of the whole tree change before any hook runs, so no
    // OnDeactivate sees part of the tree still active.
    for (Object* n : nodes)
        n->_activeInHierarchy = false;
    for (Object* n : nodes) {
        for (size_t i = 0; i < n->_components.size(); ++i) {
            Component* c = n->_components[i].get();
            if (c->_routineCount > 0) StopAllRoutines(c);
            DeactivateComponent(c);
        }
    }
}

void World::RegisterHooks(Component* c) {
    // The order number is given once and kept while the component is switched off, so it returns
    // to its old place in the lists. Zero means it overrides no phase hook, and ListHooks then
    // does nothing.
    if (c->_hookOrder == 0 && (c->_hooks & (kHookFrame | kHookAfterFrame | kHookFixedStep)))
        c->_hookOrder = _nextHookOrder++;
    if (c->_activated) ListHooks(c);
}

void World::UnregisterHooks(Component* c) {
    UnlistHooks(c);
}

void World::ListHooks(Component* c) {
    if (c->_hookOrder == 0) return;
    for (int i = 0; i < kHookPhaseCount; ++i) {
        const uint32_t bit = 1u << i;
        if (!(c->_hooks & kHookPhaseBits[i]) || (c->_hookListed & bit)) continue;
        auto& list = _hookLists[i];
        // Most components are added last, and pooled ones come back near the end.
        auto at = list.end();
        // With orders 2, 5, 9 in the list, a component of order 7 is placed at position 2, before
        // the 9. One of order 12 goes straight to the end without a search.
        if (!list.empty() && list.back().order > c->_hookOrder)
            at = std::upper_bound(list.begin(), list.end(), c->_hookOrder,
                                  [](uint64_t order, const HookEntry& e) { return order < e.order; });
        const size_t pos = static_cast<size_t>(at - list.begin());
        list.insert(at, HookEntry{c->_hookOrder, c});
        // Inserting at or before the running entry shifts that entry up by one, so the cursor
        // follows it. Otherwise the loop would visit the same component twice. The newcomer's
        // place has then passed, and it waits for the next run of the phase.
        if (_hookCursor[i] != SIZE_MAX && pos <= _hookCursor[i]) ++_hookCursor[i];
        c->_hookListed |= bit;
    }
}

void World::UnlistHooks(Component* c) {
    for (int i = 0; i < kHookPhaseCount; ++i) {
        const uint32_t bit = 1u << i;
        if (!(c->_hookListed & bit)) continue;
        auto& list = _hookLists[i];
        auto at = std::lower_bound(list.begin(), list.end(), c->_hookOrder,
                                   [](const HookEntry& e, uint64_t order) { return e.order < order; });
        // Gaps keep their order number, so a component switched off and on within a frame has
        // several entries of the same order. The scan steps over the empty ones to the live one.
        for (; at != list.end() && at->order == c->_hookOrder; ++at)
            if (at->component == c) {
                // Emptied, not erased: erasing would shift later entries under the cursor of a
                // running phase and make it skip one.
                at->component = nullptr;
                break;
            }
        c->_hookListed &= ~bit;
        _hookListsDirty = true;
    }
}

void World::CompactHookLists() {
    // Must not run during a hook phase, as the cursors don't follow these removals. Step calls it
    // last.
    for (auto& list : _hookLists)
        std::erase_if(list, [](const HookEntry& e) { return e.component == nullptr; });
    _hookListsDirty = false;
}

// ---------------------------------------------------------------- destruction

void World::DestroyNow(Object* o) {
    if (o->_destroyed) return;
    // Done first, so OnDeactivate runs before the objects count as destroyed and before any
    // OnDestroyed.
    if (o->_activeInHierarchy) DeactivateHierarchy(o);
    std::vector<Object*> nodes{o};
    for (size_t i = 0; i < nodes.size(); ++i)
        for (Object* c : nodes[i]->_children)
            nodes.push_back(c);
    // The whole tree is marked before the first OnDestroyed, so a hook sees its parents and
    // children as destroyed too, and a nested DestroyNow on any of them returns at once.
    for (Object* n : nodes)
        n->_destroyed = true;
    for (Object* n : nodes) {
        for (size_t i = 0; i < n->_components.size(); ++i) {
            Component* c = n->_components[i].get();
            if (c->_routineCount > 0) StopAllRoutines(c);
            CancelDelayedCalls(c);
            UnregisterHooks(c);
            if (c->_destroyed) continue;
            c->_destroyed = true;
            // OnDestroyed pairs with OnCreated: a component whose object was never active gets
            // neither.
            if (c->_created) Guard(c, "OnDestroyed", [&] { c->OnDestroyed(); });
        }
    }
    // The tree is detached only after the hooks, which can therefore still look up the parent
    // chain.
    if (o->_parent) {
        auto& sib = o->_parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
        o->_parent = nullptr;
    } else {
        DetachRoot(o);
    }
    // Children made during OnDestroyed hooks are collected with the rest.
    nodes.assign(1, o);
    for (size_t i = 0; i < nodes.size(); ++i)
        for (Object* c : nodes[i]->_children)
            nodes.push_back(c);
    FreeObjects(nodes);
}

void World::DestroyComponentNow(Component* c) {
    if (c->_destroyed) return;
    DeactivateComponent(c);
    if (c->_routineCount > 0) StopAllRoutines(c);
    CancelDelayedCalls(c);
    c->_destroyed = true;
    if (c->_created) Guard(c, "OnDestroyed", [&] { c->OnDestroyed(); });
    UnregisterHooks(c);
    Object* o = c->_object;
    auto& list = o->_components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            // Ownership is taken out before the erase, so the component's destructor runs when the
            // vector no longer has an entry for it.
            auto owned = std::move(*it);
            list.erase(it);
            break; // `owned` is freed here
        }
}

void World::ProcessDestroys() {
    // Hooks may ask for further destruction, which lands in the emptied queues and is handled in
    // the next pass. After eight passes the rest stays queued for the next call.
    for (int pass = 0; pass < 8 && (!_pendingDestroy.empty() || !_pendingComponentDestroy.empty()); ++pass) {
        auto comps = std::move(_pendingComponentDestroy);
        _pendingComponentDestroy.clear();
        for (auto& r : comps)
            if (Component* c = r.Get()) DestroyComponentNow(c);
        auto objs = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (auto& r : objs)
            if (Object* o = r.Get()) DestroyNow(o);
    }
}

// ---------------------------------------------------------------- routines and delayed calls

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    // A routine without an owner is started with no such checks. For an owner, the object must be
    // active, but the component itself may be disabled.
    if (owner) {
        Object* o = owner->_object;
        if (owner->_destroyed || !o || o->_destroyed || !o->_activeInHierarchy || o->_constructing) {
            Log::Error(Format("Routine couldn't be started because the object '{0}' is inactive",
                              o ? o->Path() : std::string("?")));
            return {};
        }
    }
    return _routines.Start(owner, std::move(routine));
}

void World::StopRoutine(RoutineHandle handle) {
    _routines.Stop(handle);
}

void World::StopAllRoutines(const Component* owner) {
    _routines.StopAll(owner);
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
    return _routines.IsRunning(handle);
}

void World::AddDelayedCall(Component* owner, std::function<void()> action, float seconds, bool realTime) {
    // The delay becomes a due time on the chosen clock: 2.5 seconds asked for at time 10 is due at
    // 12.5. Scaled time stands still while timeScale is 0; unscaled time goes on.
    _delayedCalls.Add(owner, std::move(action), (realTime ? _time.unscaledTime : _time.time) + seconds,
                      realTime);
}

void World::CancelDelayedCalls(const Component* owner) {
    _delayedCalls.Cancel(owner);
}

// ---------------------------------------------------------------- scenes

bool World::SceneExists(std::string_view name) const {
    return _documents->SceneExists(name);
}

void World::DestroySceneRoots(int sceneId) {
    const auto roots = _roots;
    for (Object* r : roots)
        if (!r->_destroyed &&
            (sceneId == kAllScenes ? r->_sceneId != kDontDestroySceneId : r->_sceneId == sceneId))
            DestroyNow(r);
    // Objects that the hooks above queued are destroyed now rather than at the end of the frame.
    ProcessDestroys();
}

void World::NotifySceneEntered(const std::string& name) {
    RunServicePhase([&](WorldService& s) { s.OnSceneEntered(name); });
}

// ---------------------------------------------------------------- instantiate

Object* World::Instantiate(const TemplateRef& templ, Transform* parent) {
    if (!templ.IsSet()) throw DocumentError("Instantiate: no template given");
    DocumentBuilder builder(*this, false);
    // The two null pointers stand for position and rotation: the template's own placement is kept.
    return builder.BuildInstance(*templ.Asset(), parent, nullptr, nullptr);
}

Object* World::Instantiate(const TemplateRef& templ, const Vec3& position, const Quat& rotation,
                           Transform* parent) {
    if (!templ.IsSet()) throw DocumentError("Instantiate: no template given");
    DocumentBuilder builder(*this, false);
    return builder.BuildInstance(*templ.Asset(), parent, &position, &rotation);
}

// ---------------------------------------------------------------- the frame

void World::RunStarts() {
    // Taking the queue first means that components activated by an OnStart wait for the next
    // frame's starts.
    auto pending = std::move(_pendingStart);
    _pendingStart.clear();
    for (auto& r : pending) {
        Component* c = r.Get();
        if (!c) continue;
        // Cleared even when the start is skipped below, so that a component inactive now can be
        // queued again when it is next activated.
        c->_startQueued = false;
        if (c->_started || !c->IsActiveAndEnabled() || !c->_activated) continue;
        c->_started = true;
        Guard(c, "OnStart", [&] { c->OnStart(); });
    }
}

void World::RunHookPhase(HookPhase phase) {
    // One loop per hook, so that the hook called is known in the loop.
    switch (phase) {
    case HookPhase::Frame:
        RunHooks(Index(phase), [](Component* c) { c->OnFrame(); });
        break;
    case HookPhase::AfterFrame:
        RunHooks(Index(phase), [](Component* c) { c->OnAfterFrame(); });
        break;
    case HookPhase::FixedStep:
        RunHooks(Index(phase), [](Component* c) { c->OnFixedStep(); });
        break;
    }
}

template <class Call> void World::RunHooks(int list, Call call) {
    auto& hooks = _hookLists[list];
    // Components added while the list runs wait for the next frame.
    const uint64_t end = _nextHookOrder;
    // A hook may cause the same phase to run again inside itself. The place of the outer run is
    // saved here and restored at the end; outside any run it is SIZE_MAX, which tells ListHooks
    // there is no cursor to move.
    const size_t outer = _hookCursor[list];
    size_t& j = _hookCursor[list];
    uint64_t visited = 0; // the order of the last component visited
    for (j = 0; j < hooks.size(); ++j) {
        // A copy, since the hook may list components and so move the vector's storage.
        const HookEntry e = hooks[j];
        Component* c = e.component;
        if (e.order >= end) break; // the list is in order: the rest came later too
        if (!c) continue;
        // Switched off and on again in its own turn, a component is listed
        // again right after its place: it has had its turn.
        if (e.order <= visited) continue;
        visited = e.order;
        if (!c->_started || !c->_enabled || c->_destroyed || !c->_object->_activeInHierarchy) continue;
        // Guard's rule, written out here: the loop runs for every listed
        // component each frame.
        try {
            call(c);
        } catch (const std::exception& ex) {
            ReportHookError(c, kHookPhaseNames[list], ex.what());
        } catch (...) {
            ReportHookError(c, kHookPhaseNames[list], "unknown exception");
        }
    }
    j = outer;
}

void World::AddService(std::unique_ptr<WorldService> service) {
    WorldService* raw = service.get();
    _services.push_back(std::move(service));
    _newServices.push_back(raw);
    // A phase walks _phaseOrder with iterators, which an insertion would invalidate, so a service
    // made during one waits in _newServices.
    if (!_inServicePhase) MergeNewServices();
}

void World::MergeNewServices() {
    // Stable: equal priorities keep the order in which the services were made.
    for (WorldService* s : _newServices) {
        // With priorities 10, 20, 20, 50 in place, a new 20 goes after both others and before the
        // 50.
        auto at = std::upper_bound(
            _phaseOrder.begin(), _phaseOrder.end(), s, [](const WorldService* a, const WorldService* b) {
                return static_cast<int>(a->Priority()) < static_cast<int>(b->Priority());
            });
        _phaseOrder.insert(at, s);
    }
    _newServices.clear();
}

// Services made during a phase join the order when it ends.
template <class F> void World::RunServicePhase(F&& call) {
    // Phases can nest. Only the outermost one clears the flag and merges, because the outer loops
    // are still walking _phaseOrder.
    const bool outer = !_inServicePhase;
    _inServicePhase = true;
    for (WorldService* s : _phaseOrder)
        call(*s);
    if (outer) {
        _inServicePhase = false;
        if (!_newServices.empty()) MergeNewServices();
    }
}

void World::RunFixedSteps() {
    const double fdt = _time.fixedDeltaTime;
    if (fdt <= 0) return;
    _fixedAccumulator += _time.deltaTime;
    const float frameDelta = _time.deltaTime;
    int steps = 0;
    // With steps of 0.02, a frame of 0.05 runs two and carries 0.01 over to the next. The small
    // tolerance lets a step run when rounding leaves the sum just short of a full one.
    while (_fixedAccumulator + 1e-9 >= fdt && steps < kMaxFixedStepsPerFrame) {
        _time.inFixedStep = true;
        // Hooks that read deltaTime in a fixed step get the step's length; the frame's own value
        // is put back after the loop.
        _time.deltaTime = static_cast<float>(fdt);
        _time.fixedTime += fdt;
        RunHookPhase(HookPhase::FixedStep);
        RunServicePhase([&](WorldService& s) { s.OnFixedStep(static_cast<float>(fdt)); });
        RunServicePhase([](WorldService& s) { s.OnAfterFixedStep(); });
        _fixedAccumulator -= fdt;
        ++steps;
    }
    // A frame of 1 second with steps of 0.02 runs 16 of them, 0.32 in all, and the 0.68 left is
    // cut to 0.02. Simulated time falls behind instead of burdening the following frames.
    if (steps == kMaxFixedStepsPerFrame) _fixedAccumulator = std::min(_fixedAccumulator, fdt);
    _time.inFixedStep = false;
    _time.deltaTime = frameDelta;
}

void World::Step(float dt) {
    g_current = this;
    // Written as a negated test so that NaN, for which every comparison is false, becomes 0 just
    // as a negative value does.
    if (!(dt >= 0)) dt = 0;
    _time.unscaledDeltaTime = dt;
    // With timeScale 0.5, a frame of 0.02 moves game time by 0.01, while unscaled time and the
    // device clock take the full 0.02.
    _time.deltaTime = dt * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.unscaledTime += dt;
    ++_time.frameCount;
    _clock->Advance(dt);

    // 1. pending scene switch
    _scenes.Process();
    // 2. first-frame hooks of components created since the last frame
    RunStarts();
    // 3. fixed steps, each followed by trigger contacts
    RunFixedSteps();
    // 4. input
    RunServicePhase([](WorldService& s) { s.OnInput(); });
    // 5. per-frame hooks
    RunHookPhase(HookPhase::Frame);
    // 6. routines and delayed calls
    _routines.Run(_time, false);
    _delayedCalls.Run(_time);
    _routines.Sweep();
    // 7. tweens
    RunServicePhase([](WorldService& s) { s.OnTweens(); });
    // 8. after-frame hooks
    RunHookPhase(HookPhase::AfterFrame);
    // 9. camera brain
    RunServicePhase([](WorldService& s) { s.OnCameraBrain(); });
    // 10. rendering
    RunServicePhase([](WorldService& s) { s.OnRender(); });
    // 11. end-of-frame routines
    _routines.Run(_time, true);
    _routines.Sweep();
    // 12. deferred destruction
    ProcessDestroys();
    // After the destruction, which leaves gaps of its own, and with this frame's hook phases done,
    // so no cursor of theirs can be upset.
    if (_hookListsDirty) CompactHookLists();
}

void World::ForEachComponent(const std::function<void(Component*)>& f, uint32_t hookBit) {
    // The targets are gathered before any call, because a callback may create objects and so
    // change _objects during the walk. One that is gone by its turn yields null and is skipped.
    // Disabled components are included.
    std::vector<Ref<Component>> targets;
    for (const auto& o : _objects) {
        if (o->_prototype || o->_destroyed || !o->_activeInHierarchy) continue;
        for (const auto& c : o->_components)
            if ((c->_hooks & hookBit) && c->_created && !c->_destroyed) targets.emplace_back(c.get());
    }
    for (auto& r : targets)
        if (Component* c = r.Get()) f(c);
}

void World::SetApplicationPause(bool paused) {
    g_current = this;
    ForEachComponent(
        [&](Component* c) { Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); }); },
        kHookApplication);
}

void World::SetApplicationFocus(bool focused) {
    g_current = this;
    ForEachComponent(
        [&](Component* c) { Guard(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); }); },
        kHookApplication);
}

void World::Quit() {
    g_current = this;
    ForEachComponent([&](Component* c) { Guard(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); }); },
                     kHookApplication);
    // Set after the OnApplicationQuit hooks and before the destruction, so OnDestroyed hooks can
    // tell from IsQuitting() that everything is going away.
    _quitting = true;
    const auto roots = _roots;
    for (Object* r : roots)
        if (!r->_destroyed) DestroyNow(r);
    ProcessDestroys();
    _routines.Sweep();
}

} // namespace engine
