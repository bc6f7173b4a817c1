#pragma once
// Frame time of the current world: scaled and unscaled frame time, game time
// since start, real time, the time scale, the frame count and the fixed step.
#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0;         // scaled frame time (the fixed step inside fixed steps)
    float unscaledDeltaTime = 0; // real frame time
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double time = 0;         // game time since start, scaled
    double unscaledTime = 0; // real time since start
    double fixedTime = 0;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

// Static reads of the current world's time.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static double GameTime();
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int64_t FrameCount();
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
};

} // namespace engine
