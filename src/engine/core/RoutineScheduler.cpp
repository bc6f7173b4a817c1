/*
 * Runs coroutines for components. Each started root routine has one RoutineState, and its
 * `current` names the innermost suspended frame, so nested routines wait and resume through the
 * root's record. Awaiting a wait type calls SetWait, which stores the condition; Run tests it in a
 * later pass and resumes the frame. Stopping or finishing only sets flags and releases the owner.
 * The frames are destroyed later, in Sweep, so a routine may stop itself while it is still
 * executing.
 */
#include "engine/core/RoutineScheduler.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/text/Format.hpp"

namespace engine {
namespace {
// Slack for rounding in summed frame times: a wait ending at 0.5 is over at 0.4999995 rather than
// one frame later.
constexpr double kTimeEpsilon = 1e-6;
}

namespace detail {
void SetWait(std::coroutine_handle<> h, RoutineState* state, WaitKind kind, double amount,
             std::function<bool()> predicate) {
    // Start sets the state on a root and Awaiter::await_suspend hands it to children, so it is
    // null only for a coroutine resumed some other way.
    if (!state) throw std::logic_error("a routine waited without being started by StartRoutine");
    const TimeState& time = World::Current().GetTime();
    state->current = h;
    state->wait = kind;
    // Run compares this with the frame count, so a wait begun in frame 10 is first tested in frame
    // 11. End-of-frame waits skip that test.
    state->waitFrame = time.frameCount;
    state->predicate = std::move(predicate);
    if (kind == WaitKind::Seconds)
        state->resumeAt = time.time + amount;
    else if (kind == WaitKind::RealSeconds)
        state->resumeAt = time.unscaledTime + amount;
}
} // namespace detail

// The frame stays suspended at its end, which keeps the promise and its error readable. A nested
// routine passes control straight to its parent; a root returns a no-op handle, so control goes
// back to Resume.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.state) p.state->current = p.parent;
        return p.parent;
    }
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

// Sharing the parent's state makes waits inside the child land on the root's record. Returning the
// child's handle starts it at once, without a trip through the scheduler.
std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) {
    child.promise().state = parent.promise().state;
    child.promise().parent = parent;
    if (parent.promise().state) parent.promise().state->current = child;
    return child;
}

// An error from the child surfaces at the parent's co_await, where it can be caught. Uncaught, it
// climbs level by level to the root, and Resume records it.
void Routine::Awaiter::await_resume() {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
    Sweep();
}

// An empty routine yields the null handle, id 0, which real routines never get because ids count
// from 1. The handle of a routine that ended before its first wait is still returned, but
// IsRunning is false for it.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto st = std::make_unique<RoutineState>();
    RoutineState* s = st.get();
    s->id = _nextId++;
    s->root = routine.Release();
    // Must be set before Resume, as the first wait throws without it.
    s->root.promise().state = s;
    s->current = s->root;
    s->owner = owner;
    if (owner) {
        ++owner->_routineCount;
        s->ownerObjectId = owner->GetHandle().index;
    }
    // Listed before it runs, so that code inside the routine can already stop it. The state lives
    // on the heap, so `s` stays valid if nested starts grow the vector.
    _routines.push_back(std::move(st));
    _byId.emplace(s->id, s);
    Resume(s);
    return RoutineHandle{s->id};
}

void RoutineScheduler::Resume(RoutineState* s) {
    // Cleared before resuming, because the resumed code may record its next wait during the call.
    s->wait = WaitKind::None;
    s->predicate = nullptr;
    // While set, Run does not re-enter the routine and Sweep does not destroy its frame.
    s->running = true;
    s->current.resume();
    s->running = false;
    if (!s->root.done()) return;
    s->done = true;
    // Rethrown only to read the message. If the routine was stopped during this run, Finish has
    // already cleared the owner, and the fault reads "(no owner)".
    if (auto err = s->root.promise().error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        const Component* c = static_cast<const Component*>(s->owner);
        const std::string where = c && c->GetObject() ? c->GetObject()->Path() : std::string("(no owner)");
        _world.RecordFault(
            Format("Routine of {0} on '{1}' threw: {2}", c ? c->TypeName() : std::string("?"), where, what));
    }
    Finish(s);
}

// Clearing the owner makes repeated calls harmless: the owner's count drops once, even though both
// Stop and Sweep call this.
void RoutineScheduler::Finish(RoutineState* s) {
    if (s->owner) {
        --static_cast<Component*>(s->owner)->_routineCount;
        s->owner = nullptr;
    }
}

RoutineState* RoutineScheduler::Find(RoutineHandle handle) const {
    auto it = _byId.find(handle.id);
    return it == _byId.end() ? nullptr : it->second;
}

// Only marks the routine. One that stops itself runs on to its next wait and is then not resumed
// again.
void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    RoutineState* s = Find(handle);
    if (s && !s->done && !s->stopped) {
        s->stopped = true;
        Finish(s);
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!owner || owner->_routineCount <= 0) return;
    for (auto& s : _routines)
        if (s->owner == owner && !s->done && !s->stopped) {
            s->stopped = true;
            Finish(s.get());
        }
}

void RoutineScheduler::StopEverything() {
    for (auto& s : _routines)
        if (!s->done && !s->stopped) {
            s->stopped = true;
            Finish(s.get());
        }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const RoutineState* s = Find(handle);
    return s && !s->done && !s->stopped;
}

void RoutineScheduler::Run(const TimeState& time, bool endOfFrame) {
    // Routines started during this pass lie beyond `n` and are left for a later one; Start has
    // already run them to their first wait. Indexing is needed because those starts may reallocate
    // the vector.
    const size_t n = _routines.size();
    const int64_t frame = time.frameCount;
    for (size_t i = 0; i < n && i < _routines.size(); ++i) {
        RoutineState* s = _routines[i].get();
        if (s->done || s->stopped || s->running) continue;
        bool ready = false;
        if (endOfFrame) {
            // No frame check here, so an EndOfFrame wait begun earlier in the same frame ends in
            // it.
            ready = s->wait == WaitKind::EndOfFrame;
        } else if (s->waitFrame < frame) {
            switch (s->wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                ready = time.time + kTimeEpsilon >= s->resumeAt;
                break;
            case WaitKind::RealSeconds:
                ready = time.unscaledTime + kTimeEpsilon >= s->resumeAt;
                break;
            case WaitKind::Until: {
                bool ok = false;
                try {
                    // A condition throwing a std::exception ends its routine with a recorded
                    // fault. The check on `stopped` below also covers a condition that stops its
                    // own routine and then returns true.
                    ok = s->predicate && s->predicate();
                } catch (const std::exception& e) {
                    _world.RecordFault(Format("Routine wait condition threw: {0}", e.what()));
                    s->stopped = true;
                    Finish(s);
                }
                ready = ok && !s->stopped;
                break;
            }
            default:
                break;
            }
        }
        if (ready) Resume(s);
    }
}

void RoutineScheduler::Sweep() {
    // Compacts in place and keeps the order: with A and C finished in A, B, C, D, B moves to slot
    // 0, D to slot 1, and the list shrinks to 2.
    size_t w = 0;
    for (size_t r = 0; r < _routines.size(); ++r) {
        auto& s = _routines[r];
        if ((s->done || s->stopped) && !s->running) {
            _byId.erase(s->id);
            _dead.push_back(std::move(s));
        } else {
            if (w != r) _routines[w] = std::move(s);
            ++w;
        }
    }
    _routines.resize(w);
    if (_dead.empty()) return;
    // Destroying a frame may run destructors that start or stop routines, so
    // the dead are taken out of the list first.
    auto dead = std::move(_dead);
    _dead.clear();
    for (auto& s : dead) {
        Finish(s.get());
        // Nested frames go with the root, since each awaited Routine is held in its parent's frame
        // and destroys its own coroutine.
        if (s->root) s->root.destroy();
        s->root = {};
    }
    dead.clear();
    if (_dead.empty()) _dead = std::move(dead); // keep the buffer
}

} // namespace engine
