#include "game/system/GameClock.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Whole seconds of a clock's read, held to what 64 bits hold (a clock that
// reads no number reads 0).
int64_t WholeSeconds(double seconds) {
    if (!(seconds == seconds)) return 0;
    constexpr double kMost = 9.2e18;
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
    if (_held) return *_held;
    return WholeSeconds(_world->Clock().UtcNow());
}

void GameClock::AddOnTickCallback(CallbackKey key, Callback callback) {
    _onTick.Add(key, callback);
    if (callback) callback();
}

void GameClock::RemoveOnTickCallback(CallbackKey key) {
    _onTick.Remove(key);
}

} // namespace game
