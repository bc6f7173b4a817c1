/*
 * Reads the system clock and draws random numbers. The static Random functions forward to the
 * current world's RandomSource, whose draws all advance one generator. A sequence therefore
 * repeats only with the same seed and the same order of calls, and an added draw shifts the ones
 * after it.
 */
#include "engine/core/Services.hpp"

#include <chrono>
#include <cmath>

#include "engine/core/World.hpp"

namespace engine {

double SystemClock::UtcNow() const {
    using namespace std::chrono;
    // Counting in double keeps the fraction of a second.
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

int RandomSource::Range(int min, int maxExclusive) {
    // An empty range returns without drawing, so the generator does not advance. The distribution
    // includes both ends, hence the -1 below: Range(0, 3) gives 0, 1 or 2.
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
        // Points outside the ball are redrawn, as the cube's corners would otherwise favour
        // diagonal directions. Near-zero vectors are redrawn because they cannot be normalized
        // reliably.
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
