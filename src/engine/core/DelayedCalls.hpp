#pragma once
// Calls queued to run after a number of seconds of game or real time, each
// owned by a component (dropped when it is destroyed) or by nobody.
#include <functional>
#include <vector>

#include "engine/core/Handle.hpp"

namespace engine {

class Component;
class World;
struct TimeState;

// What a call throws is logged and counted as a fault of its world.
class DelayedCalls {
public:
    explicit DelayedCalls(World& world) : _world(world) {}
    void Add(Component* owner, std::function<void()> action, double fireAt, bool realTime);
    void Cancel(const Component* owner);
    void Clear() { _calls.clear(); }
    size_t Count() const { return _calls.size(); }
    // Runs the calls that are due, in the order they were queued. Calls queued
    // while they run wait for the next frame.
    void Run(const TimeState& time);

private:
    struct Call {
        Ref<Component> owner;
        bool hasOwner = false;
        double fireAt = 0;
        bool realTime = false;
        std::function<void()> action;
    };
    World& _world;
    std::vector<Call> _calls;
    std::vector<Call> _due; // reused by Run
};

} // namespace engine
