/*
 * Reads the system clock and draws random numbers from one seeded generator per source. The shapes
 * are built on the float Range, and the static Random calls all go to the current world's source,
 * so they share one sequence with its other users.
 */
#include "engine/core/Services.hpp"

#include <cmath>
#include <ctime>

#include "engine/core/World.hpp"

namespace engine {

double SystemClock::UtcNow() const {
    // Seconds and nanoseconds as the system gives them, with no product in
    // nanoseconds between: a clock set thousands of years ahead still reads.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int RandomSource::Range(int min, int maxExclusive) {
    // An empty range returns before drawing, so it doesn't advance the sequence.
    if (maxExclusive <= min) return min;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(_gen);
}
float RandomSource::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    // A draw of 0.25 in Range(2, 6) gives 3.
    return min + (max - min) * d(_gen);
}
float RandomSource::Value() {
    return Range(0.0f, 1.0f);
}
Vec3 RandomSource::OnUnitSphere() {
    for (;;) {
        Vec3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        const float l2 = math::SqrMagnitude(v);
        // Points outside the ball are drawn again, or directions towards the cube's corners would
        // be favoured; very short vectors are too, as dividing by their length is unreliable.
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

} // namespace engine
