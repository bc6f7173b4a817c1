/*
 * Stores the device's time in the shared static before handing it on, so a callback that reads
 * CurrentUnixTime already sees the new value.
 */
#include "game/world/stage/clock/TimeFetcher.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/text/Format.hpp"
#include "game/system/GameClock.hpp"

namespace game {

void TimeFetcher::UseLocalFallback(const std::function<void(int64_t)>& callback) {
    CurrentUnixTime = GameClock::DeviceUnixSeconds();
    engine::Log::Warning(engine::Format("Fallback to local time: {0}", CurrentUnixTime));
    if (callback) callback(CurrentUnixTime);
}

} // namespace game
