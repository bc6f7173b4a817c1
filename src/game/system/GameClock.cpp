#include "game/system/GameClock.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "game/system/DDebug.hpp"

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
    RemoveOnTickCallback(key);
    _onTick.push_back({key, callback});
    if (callback) callback();
}

void GameClock::RemoveOnTickCallback(CallbackKey key) {
    std::erase_if(_onTick, [key](const Entry& e) { return e.key == key; });
}

void GameClock::Tick() {
    // A copy: a subscriber may add or remove subscribers while being called.
    const std::vector<Entry> snapshot = _onTick;
    try {
        for (const Entry& e : snapshot)
            if (e.callback) e.callback();
    } catch (const std::exception& e) {
        DDebug::LogError(e.what());
    } catch (...) {
        DDebug::LogError("[TimeManager] a subscriber failed");
    }
}

} // namespace game
