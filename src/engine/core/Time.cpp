/*
 * Reads and changes the TimeState of the current world. The world is looked up anew on each call
 * and nothing is cached here.
 */
#include "engine/core/Time.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace engine {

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
// The same value as UnscaledTime.
double Time::RealtimeSinceStartup() {
    return World::Current().GetTime().unscaledTime;
}
float Time::TimeScale() {
    return World::Current().GetTime().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so -1 pauses game time instead of reversing it. The deltaTime
    // already stored is left alone.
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

} // namespace engine
