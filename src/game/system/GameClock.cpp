/*
 * Reads time from the world's clock, lets a held time override it, and manages the tick
 * subscribers.
 */
#include "game/system/GameClock.hpp"

#include <cmath>

namespace game {

double GameClock::DeviceSeconds() {
    return engine::World::Current().Clock().UtcNow();
}

int64_t GameClock::DeviceUnixSeconds() {
    return static_cast<int64_t>(std::floor(DeviceSeconds()));
}

std::tm GameClock::DeviceLocalNow() {
    const auto seconds = static_cast<std::time_t>(DeviceUnixSeconds());
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

int64_t GameClock::Now() const {
    if (_held) return *_held;
    return static_cast<int64_t>(std::floor(_world->Clock().UtcNow()));
}

void GameClock::AddOnTickCallback(CallbackKey key, Callback callback) {
    _onTick.Add(key, callback);
    // The list got its own copy, so this one is still callable. An exception here reaches the
    // caller, unlike one during Tick.
    if (callback) callback();
}

void GameClock::RemoveOnTickCallback(CallbackKey key) {
    _onTick.Remove(key);
}

} // namespace game
