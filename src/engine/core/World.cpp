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
World* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxFixedStepsPerFrame = 16;
const char* kHookNames[3] = {"OnFrame", "OnAfterFrame", "OnFixedStep"};
} // namespace

// ---------------------------------------------------------------- services

double SystemClock::UtcNow() const {
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(_gen);
}
float RandomSource::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    return min + (max - min) * d(_gen);
}
float RandomSource::Value() {
    return Range(0.0f, 1.0f);
}
Vec3 RandomSource::OnUnitSphere() {
    for (;;) {
        Vec3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        const float l2 = math::SqrMagnitude(v);
        if (l2 > 1e-6f && l2 <= 1.0f) return v / std::sqrt(l2);
    }
}
Vec3 RandomSource::InsideUnitSphere() {
    for (;;) {
        Vec3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (math::SqrMagnitude(v) <= 1.0f) return v;
    }
}
Vec2 RandomSource::InsideUnitCircle() {
    for (;;) {
        Vec2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

int Random::Range(int min, int maxExclusive) {
    return Source().Range(min, maxExclusive);
}
float Random::Range(float min, float max) {
    return Source().Range(min, max);
}
float Random::Value() {
    return Source().Value();
}
Vec3 Random::InsideUnitSphere() {
    return Source().InsideUnitSphere();
}
Vec3 Random::OnUnitSphere() {
    return Source().OnUnitSphere();
}
Vec2 Random::InsideUnitCircle() {
    return Source().InsideUnitCircle();
}
RandomSource& Random::Source() {
    return World::Current().GetRandom();
}

float Time::DeltaTime() {
    return World::Current().GetTime().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return World::Current().GetTime().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return World::Current().GetTime().fixedDeltaTime;
}
double Time::GameTime() {
    return World::Current().GetTime().time;
}
double Time::UnscaledTime() {
    return World::Current().GetTime().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return World::Current().GetTime().unscaledTime;
}
float Time::TimeScale() {
    return World::Current().GetTime().timeScale;
}
void Time::SetTimeScale(float scale) {
    World::Current().GetTime().timeScale = std::max(0.0f, scale);
}
int64_t Time::FrameCount() {
    return World::Current().GetTime().frameCount;
}
void Time::SetTargetFrameRate(int fps) {
    World::Current().GetTime().targetFrameRate = fps;
}
int Time::TargetFrameRate() {
    return World::Current().GetTime().targetFrameRate;
}

// ---------------------------------------------------------------- world

World::World(WorldOptions options)
    : _dataDir(std::move(options.dataDir)), _saveDir(std::move(options.saveDir)),
      _clock(std::move(options.clock)), _random(options.seed) {
    if (!_clock) _clock = std::make_unique<ManualClock>();
    _documents = std::make_unique<DocumentLibrary>(*this, _dataDir);
    _activeSceneId = _nextSceneId++;
    _loadedScenes.push_back({_activeSceneId, ""});
    g_current = this;
}

World::~World() {
    World* previous = g_current;
    g_current = this;
    _quitting = true;
    // Routines go first: their frames may refer to objects.
    for (auto& s : _routines)
        s->stopped = true;
    SweepRoutines();
    for (int pass = 0; pass < 4 && !_roots.empty(); ++pass) {
        auto roots = _roots;
        for (Object* r : roots)
            if (!r->_destroyed) DestroyNow(r);
        SweepRoutines();
    }
    _routines.clear();
    _delayedCalls.clear();
    // Whatever is left (prototypes, objects made during teardown) goes without hooks.
    _roots.clear();
    _prototypes.clear();
    _objectIndex.clear();
    _objects.clear();
    _services.clear();
    g_current = previous == this ? nullptr : previous;
}

World& World::Current() {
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
    const std::string where = c && c->GetObject() ? c->GetObject()->Path() : std::string("?");
    RecordFault(
        Format("{0}.{1} on '{2}' threw: {3}", c ? c->TypeName() : std::string("?"), hook, where, what));
}

void World::RecordFault(std::string text) {
    Log::Error(text);
    ++_faultCount;
    _lastFault = std::move(text);
}

// ---------------------------------------------------------------- objects

Object* World::CreateObject(std::string name, Object* parent) {
    auto owned = std::unique_ptr<Object>(new Object(this, std::move(name)));
    Object* o = owned.get();
    _objectIndex[o] = _objects.size();
    _objects.push_back(std::move(owned));
    if (parent) {
        o->_parent = parent;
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
    o->_constructing = true;
    o->_prototype = prototype;
    if (parent) {
        o->_parent = parent;
        parent->_children.push_back(o);
        o->_sceneId = parent->_sceneId;
    } else if (prototype) {
        _prototypes.push_back(o);
    } else {
        AttachRoot(o);
    }
    return o;
}

void World::Awaken(Object* root) {
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->_constructing = false;
        for (Object* c : o->_children)
            stack.push_back(c);
    }
    if (root->_prototype || root->_destroyed) return;
    const bool parentActive = !root->_parent || root->_parent->_activeInHierarchy;
    if (root->_activeSelf && parentActive) ActivateHierarchy(root);
}

void World::DiscardUnbuilt(Object* root) {
    if (!root) return;
    std::vector<Object*> nodes{root};
    for (size_t i = 0; i < nodes.size(); ++i)
        for (Object* c : nodes[i]->_children)
            nodes.push_back(c);
    if (root->_parent) {
        auto& sib = root->_parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), root), sib.end());
    } else {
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
        if (i != _objects.size() - 1) {
            std::swap(_objects[i], _objects.back());
            _objectIndex[_objects[i].get()] = i;
        }
        _objects.pop_back();
    }
}

void World::AttachRoot(Object* o) {
    _roots.push_back(o);
    if (o->_sceneId != kDontDestroySceneId) SetSceneRecursive(o, _activeSceneId);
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
    Object* root = object;
    while (root->_parent)
        root = root->_parent;
    SetSceneRecursive(root, kDontDestroySceneId);
}

Object* World::FindObject(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Object* r : _roots) {
        if (r->IsDestroyed() || !r->_activeInHierarchy || r->Name() != first) continue;
        Object* o = slash == std::string_view::npos ? r : r->FindChild(path.substr(slash + 1));
        if (o && o->_activeInHierarchy) return o;
    }
    return nullptr;
}

void World::Destroy(Object* object) {
    if (!object || object->_destroyed || object->_destroyPending) return;
    if (object->_prototype) return; // prototypes live as long as the world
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
    c->_created = true;
    Guard(c, "OnCreated", [&] { c->OnCreated(); });
}

void World::QueueStart(Component* c) {
    if (c->_started || c->_startQueued) return;
    c->_startQueued = true;
    _pendingStart.emplace_back(c);
}

void World::ActivateComponent(Component* c) {
    if (c->_destroyed || !c->_enabled || c->_activated || !c->_created) return;
    c->_activated = true;
    Guard(c, "OnActivate", [&] { c->OnActivate(); });
    QueueStart(c);
}

void World::DeactivateComponent(Component* c) {
    if (!c->_activated) return;
    c->_activated = false;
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
        if (n->_destroyed || n->_constructing || n->_activeInHierarchy) continue;
        if (n != o && !n->_activeSelf) continue;
        n->_activeInHierarchy = true;
        nodes.push_back(n);
        for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it)
            stack.push_back(*it);
    }
    for (Object* n : nodes) {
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
    static const uint32_t bits[3] = {kHookFrame, kHookAfterFrame, kHookFixedStep};
    for (int i = 0; i < 3; ++i) {
        if (!(c->_hooks & bits[i]) || c->_hookIndex[i] >= 0) continue;
        c->_hookIndex[i] = static_cast<int>(_hookLists[i].size());
        _hookLists[i].push_back(c);
    }
}

void World::UnregisterHooks(Component* c) {
    for (int i = 0; i < 3; ++i) {
        const int idx = c->_hookIndex[i];
        if (idx < 0) continue;
        if (idx < static_cast<int>(_hookLists[i].size()) && _hookLists[i][idx] == c)
            _hookLists[i][idx] = nullptr;
        c->_hookIndex[i] = -1;
        _hookListsDirty = true;
    }
}

void World::CompactHookLists() {
    for (int i = 0; i < 3; ++i) {
        auto& list = _hookLists[i];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->_hookIndex[i] = static_cast<int>(w);
            ++w;
        }
        list.resize(w);
    }
    _hookListsDirty = false;
}

// ---------------------------------------------------------------- destruction

void World::DestroyNow(Object* o) {
    if (o->_destroyed) return;
    if (o->_activeInHierarchy) DeactivateHierarchy(o);
    std::vector<Object*> nodes{o};
    for (size_t i = 0; i < nodes.size(); ++i)
        for (Object* c : nodes[i]->_children)
            nodes.push_back(c);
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
            if (c->_created) Guard(c, "OnDestroyed", [&] { c->OnDestroyed(); });
        }
    }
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
            auto owned = std::move(*it);
            list.erase(it);
            break; // `owned` is freed here
        }
}

void World::ProcessDestroys() {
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

// ---------------------------------------------------------------- routines

namespace detail {
void SetWait(std::coroutine_handle<> h, RoutineState* state, WaitKind kind, double amount,
             std::function<bool()> predicate) {
    if (!state) throw std::logic_error("a routine waited without being started by StartRoutine");
    World& w = World::Current();
    state->current = h;
    state->wait = kind;
    state->waitFrame = w.GetTime().frameCount;
    state->predicate = std::move(predicate);
    if (kind == WaitKind::Seconds)
        state->resumeAt = w.GetTime().time + amount;
    else if (kind == WaitKind::RealSeconds)
        state->resumeAt = w.GetTime().unscaledTime + amount;
}
} // namespace detail

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.state) p.state->current = p.parent;
        return p.parent;
    }
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) {
    child.promise().state = parent.promise().state;
    child.promise().parent = parent;
    if (parent.promise().state) parent.promise().state->current = child;
    return child;
}

void Routine::Awaiter::await_resume() {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (owner) {
        Object* o = owner->_object;
        if (owner->_destroyed || !o || o->_destroyed || !o->_activeInHierarchy || o->_constructing) {
            Log::Error(Format("Routine couldn't be started because the object '{0}' is inactive",
                              o ? o->Path() : std::string("?")));
            return {};
        }
    }
    auto st = std::make_unique<RoutineState>();
    RoutineState* s = st.get();
    s->id = _nextRoutineId++;
    s->root = routine.Release();
    s->root.promise().state = s;
    s->current = s->root;
    s->owner = owner;
    if (owner) {
        ++owner->_routineCount;
        s->ownerObjectId = owner->GetHandle().index;
    }
    _routines.push_back(std::move(st));
    ResumeRoutine(s);
    return RoutineHandle{s->id};
}

void World::ResumeRoutine(RoutineState* s) {
    s->wait = WaitKind::None;
    s->predicate = nullptr;
    s->running = true;
    s->current.resume();
    s->running = false;
    if (s->root.done()) {
        s->done = true;
        if (auto err = s->root.promise().error) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            const Component* c = static_cast<const Component*>(s->owner);
            const std::string where =
                c && c->GetObject() ? c->GetObject()->Path() : std::string("(no owner)");
            RecordFault(Format("Routine of {0} on '{1}' threw: {2}", c ? c->TypeName() : std::string("?"),
                               where, what));
        }
        FinishRoutine(s);
    }
}

void World::FinishRoutine(RoutineState* s) {
    if (s->owner) {
        --static_cast<Component*>(s->owner)->_routineCount;
        s->owner = nullptr;
    }
}

void World::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& s : _routines)
        if (s->id == handle.id) {
            if (!s->done && !s->stopped) {
                s->stopped = true;
                FinishRoutine(s.get());
            }
            return;
        }
}

void World::StopAllRoutines(const Component* owner) {
    if (!owner || owner->_routineCount <= 0) return;
    for (auto& s : _routines)
        if (s->owner == owner && !s->done && !s->stopped) {
            s->stopped = true;
            FinishRoutine(s.get());
        }
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
    for (const auto& s : _routines)
        if (s->id == handle.id) return !s->done && !s->stopped;
    return false;
}

void World::RunRoutines(bool endOfFrame) {
    const size_t n = _routines.size();
    const int64_t frame = _time.frameCount;
    for (size_t i = 0; i < n && i < _routines.size(); ++i) {
        RoutineState* s = _routines[i].get();
        if (s->done || s->stopped || s->running) continue;
        bool ready = false;
        if (endOfFrame) {
            ready = s->wait == WaitKind::EndOfFrame;
        } else if (s->waitFrame < frame) {
            switch (s->wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                ready = _time.time + kTimeEpsilon >= s->resumeAt;
                break;
            case WaitKind::RealSeconds:
                ready = _time.unscaledTime + kTimeEpsilon >= s->resumeAt;
                break;
            case WaitKind::Until: {
                bool ok = false;
                try {
                    ok = s->predicate && s->predicate();
                } catch (const std::exception& e) {
                    RecordFault(Format("Routine wait condition threw: {0}", e.what()));
                    s->stopped = true;
                    FinishRoutine(s);
                }
                ready = ok && !s->stopped;
                break;
            }
            default:
                break;
            }
        }
        if (ready) ResumeRoutine(s);
    }
}

void World::SweepRoutines() {
    std::vector<std::unique_ptr<RoutineState>> dead;
    size_t w = 0;
    for (size_t r = 0; r < _routines.size(); ++r) {
        auto& s = _routines[r];
        if ((s->done || s->stopped) && !s->running) {
            dead.push_back(std::move(s));
        } else {
            if (w != r) _routines[w] = std::move(s);
            ++w;
        }
    }
    _routines.resize(w);
    for (auto& s : dead) {
        FinishRoutine(s.get());
        if (s->root) s->root.destroy();
        s->root = {};
    }
}

void World::AddDelayedCall(Component* owner, std::function<void()> action, float seconds, bool realTime) {
    DelayedCall d;
    d.owner = owner;
    d.hasOwner = owner != nullptr;
    d.realTime = realTime;
    d.fireAt = (realTime ? _time.unscaledTime : _time.time) + seconds;
    d.action = std::move(action);
    _delayedCalls.push_back(std::move(d));
}

void World::CancelDelayedCalls(const Component* owner) {
    if (_delayedCalls.empty()) return;
    _delayedCalls.erase(
        std::remove_if(_delayedCalls.begin(), _delayedCalls.end(),
                       [owner](const DelayedCall& d) { return d.hasOwner && d.owner.Get() == owner; }),
        _delayedCalls.end());
}

void World::RunDelayedCalls() {
    if (_delayedCalls.empty()) return;
    std::vector<DelayedCall> due;
    auto keep = _delayedCalls.begin();
    for (auto it = _delayedCalls.begin(); it != _delayedCalls.end(); ++it) {
        const double now = it->realTime ? _time.unscaledTime : _time.time;
        const bool ownerGone = it->hasOwner && !it->owner;
        if (ownerGone) continue;
        if (now + kTimeEpsilon >= it->fireAt)
            due.push_back(std::move(*it));
        else
            *keep++ = std::move(*it);
    }
    _delayedCalls.erase(keep, _delayedCalls.end());
    for (auto& d : due) {
        Component* c = d.owner.Get();
        if (d.hasOwner && !c) continue;
        try {
            d.action();
        } catch (const std::exception& e) {
            ReportHookError(c, "Invoke", e.what());
        }
    }
}

// ---------------------------------------------------------------- scenes

bool World::SceneExists(std::string_view name) const {
    return _documents->SceneExists(name);
}

bool World::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!SceneExists(name)) {
        Log::Error(Format("Scene '{0}' couldn't be loaded: no such scene in {1}/scenes", std::string(name),
                          _dataDir));
        return false;
    }
    // A switch replaces whatever was asked for before it in this frame.
    if (mode == LoadSceneMode::Single) _pendingLoads.clear();
    _pendingLoads.push_back({std::string(name), mode});
    return true;
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!SceneExists(name)) {
        Log::Error(Format("Scene '{0}' couldn't be loaded: no such scene in {1}/scenes", std::string(name),
                          _dataDir));
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->_sceneName = std::string(name);
    load->_mode = mode;
    load->_requestFrame = _time.frameCount;
    _asyncLoads.push_back(load);
    return load;
}

std::shared_ptr<SceneLoad> World::UnloadSceneAsync(std::string_view name) {
    auto scene = std::find_if(_loadedScenes.begin(), _loadedScenes.end(),
                              [name](const LoadedScene& s) { return s.name == name; });
    if (scene == _loadedScenes.end()) {
        Log::Error(Format("Scene '{0}' couldn't be unloaded: it is not loaded", std::string(name)));
        return nullptr;
    }
    auto unload = std::make_shared<SceneLoad>();
    unload->_sceneName = std::string(name);
    unload->_unloadSceneId = scene->id;
    unload->_requestFrame = _time.frameCount;
    _pendingUnloads.push_back(unload);
    return unload;
}

bool World::IsSceneLoaded(std::string_view name) const {
    return std::any_of(_loadedScenes.begin(), _loadedScenes.end(),
                       [name](const LoadedScene& s) { return s.name == name; });
}

bool World::SetActiveScene(std::string_view name) {
    for (const LoadedScene& s : _loadedScenes)
        if (s.name == name) {
            _activeSceneId = s.id;
            _activeSceneName = s.name;
            return true;
        }
    return false;
}

std::vector<std::string> World::LoadedSceneNames() const {
    std::vector<std::string> names;
    for (const LoadedScene& s : _loadedScenes)
        names.push_back(s.name);
    return names;
}

void World::AddSceneEnteredListener(std::function<void(const std::string&)> listener) {
    _sceneListeners.push_back(std::move(listener));
}

void World::ProcessSceneSwitch() {
    // Background loads become ready the frame after they were asked for and
    // finish in order once allowed.
    while (!_asyncLoads.empty()) {
        for (auto& load : _asyncLoads) {
            SceneLoad& l = *load;
            if (!l._ready && _time.frameCount > l._requestFrame) {
                _documents->SceneDocument(l._sceneName); // parse now; a broken document fails here
                l._ready = true;
                l._progress = 0.9f;
            }
        }
        SceneLoad& first = *_asyncLoads.front();
        if (!first._ready || !first._allowActivation) break;
        auto keep = _asyncLoads.front();
        _asyncLoads.erase(_asyncLoads.begin());
        if (keep->_mode == LoadSceneMode::Single)
            SwitchToScene(keep->_sceneName);
        else
            AddScene(keep->_sceneName);
        keep->_progress = 1.0f;
        keep->_done = true;
    }

    auto loads = std::move(_pendingLoads);
    _pendingLoads.clear();
    for (const PendingLoad& load : loads) {
        if (load.mode == LoadSceneMode::Single)
            SwitchToScene(load.name);
        else
            AddScene(load.name);
    }

    // Unloads go last, so that a scene loaded in its place this frame keeps
    // the world from running out of scenes.
    auto unloads = std::move(_pendingUnloads);
    _pendingUnloads.clear();
    for (auto& unload : unloads)
        UnloadScene(*unload);
}

void World::SwitchToScene(const std::string& name) {
    const nlohmann::json& doc = _documents->SceneDocument(name);
    const auto roots = _roots;
    for (Object* r : roots)
        if (!r->_destroyed && r->_sceneId != kDontDestroySceneId) DestroyNow(r);
    ProcessDestroys();
    _activeSceneId = _nextSceneId++;
    _activeSceneName = name;
    _loadedScenes = {{_activeSceneId, name}};
    DocumentBuilder builder(*this, false);
    builder.BuildScene(doc, _documents->FullPath("scenes/" + name + ".json"));
    for (size_t i = 0; i < _services.size(); ++i)
        _services[i].second->OnSceneEntered(name);
    for (size_t i = 0; i < _sceneListeners.size(); ++i)
        _sceneListeners[i](name);
}

void World::AddScene(const std::string& name) {
    const nlohmann::json& doc = _documents->SceneDocument(name);
    const int id = _nextSceneId++;
    _loadedScenes.push_back({id, name});
    // The scene's roots are attached to the scene being built, not the active one.
    const int active = _activeSceneId;
    _activeSceneId = id;
    try {
        DocumentBuilder builder(*this, false);
        builder.BuildScene(doc, _documents->FullPath("scenes/" + name + ".json"));
    } catch (...) {
        _activeSceneId = active;
        std::erase_if(_loadedScenes, [id](const LoadedScene& s) { return s.id == id; });
        throw;
    }
    _activeSceneId = active;
}

void World::UnloadScene(SceneLoad& unload) {
    unload._progress = 1.0f;
    unload._done = true;
    const int id = unload._unloadSceneId;
    // Already gone with a switch: nothing to do. The last scene stays.
    auto scene = std::find_if(_loadedScenes.begin(), _loadedScenes.end(),
                              [id](const LoadedScene& s) { return s.id == id; });
    if (scene == _loadedScenes.end()) return;
    if (_loadedScenes.size() < 2) {
        Log::Error(Format("Scene '{0}' couldn't be unloaded: it is the only scene", unload._sceneName));
        return;
    }
    _loadedScenes.erase(scene);
    const auto roots = _roots;
    for (Object* r : roots)
        if (!r->_destroyed && r->_sceneId == id) DestroyNow(r);
    ProcessDestroys();
    if (_activeSceneId == id) {
        _activeSceneId = _loadedScenes.front().id;
        _activeSceneName = _loadedScenes.front().name;
    }
}

// ---------------------------------------------------------------- instantiate

Object* World::Instantiate(const TemplateRef& templ, Transform* parent) {
    if (!templ.IsSet()) throw DocumentError("Instantiate: no template given");
    DocumentBuilder builder(*this, false);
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
    auto pending = std::move(_pendingStart);
    _pendingStart.clear();
    for (auto& r : pending) {
        Component* c = r.Get();
        if (!c) continue;
        c->_startQueued = false;
        if (c->_started || !c->IsActiveAndEnabled() || !c->_activated) continue;
        c->_started = true;
        Guard(c, "OnStart", [&] { c->OnStart(); });
    }
}

void World::RunHookList(int list, const char* hookName) {
    const size_t n = _hookLists[list].size();
    for (size_t j = 0; j < n && j < _hookLists[list].size(); ++j) {
        Component* c = _hookLists[list][j];
        if (!c || !c->_started || !c->_enabled || c->_destroyed || !c->_object->_activeInHierarchy) continue;
        switch (list) {
        case 0:
            Guard(c, hookName, [&] { c->OnFrame(); });
            break;
        case 1:
            Guard(c, hookName, [&] { c->OnAfterFrame(); });
            break;
        default:
            Guard(c, hookName, [&] { c->OnFixedStep(); });
            break;
        }
    }
}

void World::RunFixedSteps() {
    const double fdt = _time.fixedDeltaTime;
    if (fdt <= 0) return;
    _fixedAccumulator += _time.deltaTime;
    const float frameDelta = _time.deltaTime;
    int steps = 0;
    while (_fixedAccumulator + 1e-9 >= fdt && steps < kMaxFixedStepsPerFrame) {
        _time.inFixedStep = true;
        _time.deltaTime = static_cast<float>(fdt);
        _time.fixedTime += fdt;
        RunHookList(2, kHookNames[2]);
        for (size_t i = 0; i < _services.size(); ++i)
            _services[i].second->OnFixedStep(static_cast<float>(fdt));
        for (size_t i = 0; i < _services.size(); ++i)
            _services[i].second->OnAfterFixedStep();
        _fixedAccumulator -= fdt;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) _fixedAccumulator = std::min(_fixedAccumulator, fdt);
    _time.inFixedStep = false;
    _time.deltaTime = frameDelta;
}

void World::Step(float dt) {
    g_current = this;
    if (!(dt >= 0)) dt = 0;
    _time.unscaledDeltaTime = dt;
    _time.deltaTime = dt * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.unscaledTime += dt;
    ++_time.frameCount;
    _clock->Advance(dt);

    // 1. pending scene switch
    ProcessSceneSwitch();
    // 2. first-frame hooks of components created since the last frame
    RunStarts();
    // 3. fixed steps, each followed by trigger contacts
    RunFixedSteps();
    // 4. input
    for (size_t i = 0; i < _services.size(); ++i)
        _services[i].second->OnInput();
    // 5. per-frame hooks
    RunHookList(0, kHookNames[0]);
    // 6. routines and delayed calls
    RunRoutines(false);
    RunDelayedCalls();
    SweepRoutines();
    // 7. tweens
    for (size_t i = 0; i < _services.size(); ++i)
        _services[i].second->OnTweens();
    // 8. after-frame hooks
    RunHookList(1, kHookNames[1]);
    // 9. camera brain
    for (size_t i = 0; i < _services.size(); ++i)
        _services[i].second->OnCameraBrain();
    // 10. rendering
    for (size_t i = 0; i < _services.size(); ++i)
        _services[i].second->OnRender();
    // 11. end-of-frame routines
    RunRoutines(true);
    SweepRoutines();
    // 12. deferred destruction
    ProcessDestroys();
    if (_hookListsDirty) CompactHookLists();
}

void World::ForEachComponent(const std::function<void(Component*)>& f, uint32_t hookBit) {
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
    _quitting = true;
    const auto roots = _roots;
    for (Object* r : roots)
        if (!r->_destroyed) DestroyNow(r);
    ProcessDestroys();
    SweepRoutines();
}

} // namespace engine
