#pragma once
// The world's routine scheduler: starts root routines, records their waits,
// resumes them in the routine phase and at the end of the frame, and frees
// them once they are done or stopped.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.hpp"

namespace engine {

class Component;
class World;
struct TimeState;

// What a routine throws is logged and counted as a fault of its world.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : _world(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine to its first wait. The caller has checked the owner.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    // Stops every routine (the world is going away).
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const { return _routines.size(); }

    // Resumes the routines whose wait has ended: the frame's waits, or the
    // end-of-frame waits when `endOfFrame` is set.
    void Run(const TimeState& time, bool endOfFrame);
    // Frees the routines that are done or stopped.
    void Sweep();

private:
    void Resume(RoutineState* s);
    void Finish(RoutineState* s);
    RoutineState* Find(RoutineHandle handle) const;

    World& _world;
    std::vector<std::unique_ptr<RoutineState>> _routines;
    std::unordered_map<uint64_t, RoutineState*> _byId;
    std::vector<std::unique_ptr<RoutineState>> _dead; // reused by Sweep
    uint64_t _nextId = 1;
};

} // namespace engine
