/*
 * Reads the world's UTC clock, gives a held time precedence over it in Now, and runs the tick
 * subscribers behind an exception barrier.
 */
#include "game/system/GameClock.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "game/system/DDebug.hpp"

namespace game {

namespace {
// Whole seconds of a clock's read, held to what 64 bits hold (a clock that
// reads no number reads 0).
int64_t WholeSeconds(double seconds) {
    // NaN is the one value unequal to itself.
    if (!(seconds == seconds)) return 0;
    constexpr double kMost = 9.2e18;
    // Clamping comes first because casting an oversized double is undefined. Rounding is
    // downwards, so -0.5 becomes -1.
    return static_cast<int64_t>(std::floor(std::clamp(seconds, -kMost, kMost)));
}
} // namespace

double GameClock::DeviceSeconds() {
    return engine::World::Current().Clock().UtcNow();
}

int64_t GameClock::DeviceUnixSeconds() {
    return WholeSeconds(DeviceSeconds());
}

std::tm GameClock::DeviceLocalNow() {
    const auto seconds = static_cast<std::time_t>(DeviceUnixSeconds());
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

int64_t GameClock::Now() const {
    // The Device functions ignore this held value.
    if (_held) return *_held;
    return WholeSeconds(_world->Clock().UtcNow());
}

engine::Connection GameClock::AddOnTickCallback(Callback callback) {
    engine::Connection connection = _onTick.Connect(callback);
    // This first call runs outside CallSubscribers, so an exception from it reaches the caller.
    if (callback) callback();
    return connection;
}

void GameClock::CallSubscribers(const engine::Signal<>& subscribers) {
    try {
        subscribers.Emit();
    } catch (const std::exception& e) {
        DDebug::LogError(e.what());
    } catch (...) {
        DDebug::LogError("[TimeManager] a subscriber failed");
    }
}

} // namespace game
