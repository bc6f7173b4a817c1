#pragma once
// Services injected into a world: the device clock (UTC seconds) and the
// engine's random numbers. Tests give a manual clock and a fixed seed.
#include <cstdint>
#include <random>

#include "engine/math/Math.hpp"

namespace engine {

class IDeviceClock {
public:
    virtual ~IDeviceClock() = default;
    // Seconds since 1970-01-01 00:00:00 UTC.
    virtual double UtcNow() const = 0;
    // Called by the world with each frame's real time.
    virtual void Advance(double /*realSeconds*/) {}
};

// A clock that moves only with the frames the world runs (deterministic).
class ManualClock final : public IDeviceClock {
public:
    // 2026-01-01 00:00:00 UTC unless told otherwise.
    explicit ManualClock(double start = 1767225600.0) : _now(start) {}
    double UtcNow() const override { return _now; }
    void Advance(double seconds) override { _now += seconds; }
    void Set(double now) { _now = now; }

private:
    double _now;
};

// The machine's real clock.
class SystemClock final : public IDeviceClock {
public:
    double UtcNow() const override;
};

class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 12345) : _gen(seed) {}
    void Seed(uint32_t seed) { _gen.seed(seed); }
    // Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max] (both included).
    float Range(float min, float max);
    float Value(); // [0, 1]
    uint32_t NextUInt() { return static_cast<uint32_t>(_gen()); }
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();
    Vec2 InsideUnitCircle();

private:
    std::mt19937 _gen;
};

// Static access to the current world's random numbers.
class Random {
public:
    static int Range(int min, int maxExclusive);
    static float Range(float min, float max);
    static float Value();
    static Vec3 InsideUnitSphere();
    static Vec3 OnUnitSphere();
    static Vec2 InsideUnitCircle();
    static RandomSource& Source();
};

} // namespace engine
