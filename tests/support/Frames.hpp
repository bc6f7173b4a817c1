#pragma once
// The one way tests drive a world's frame loop: fixed frames of 1/60 s.
//
//   testsupport::Step(world, testsupport::Frames(2.5f));
//   ASSERT_TRUE(testsupport::RunUntil(world, 600, [&] { return farm->IsGrowing(); }));
#include <functional>

namespace engine {
class World;
}

namespace testsupport {

inline constexpr float kFrame = 1.0f / 60.0f;

// The whole number of frames nearest to `seconds`.
constexpr int Frames(float seconds) {
    return static_cast<int>(seconds * 60.0f + 0.5f);
}

void Step(engine::World& world, int frames = 1);
// Steps until the predicate holds (tested after each frame); false when
// maxFrames ran out first.
bool RunUntil(engine::World& world, int maxFrames, const std::function<bool()>& predicate);

} // namespace testsupport
