/*
 * Advances a world in fixed steps, for a set count or until a condition holds.
 */
#include "support/Frames.hpp"

#include "engine/core/World.hpp"

namespace testsupport {

void Step(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i)
        world.Step(kFrame);
}

// With maxFrames at zero, the predicate is never tested.
bool RunUntil(engine::World& world, int maxFrames, const std::function<bool()>& predicate) {
    for (int i = 0; i < maxFrames; ++i) {
        world.Step(kFrame);
        if (predicate()) return true;
    }
    return false;
}

} // namespace testsupport
