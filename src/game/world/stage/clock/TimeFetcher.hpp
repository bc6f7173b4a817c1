#pragma once
// Reads the game clock's time. The game uses the device's UTC clock only
// (the world's injected clock, so tests control it).
#include <cstdint>
#include <functional>

namespace game {

class TimeFetcher {
public:
    // The last time read, in Unix seconds.
    static inline int64_t CurrentUnixTime = 0;

    // Reads the device's UTC time in whole Unix seconds into CurrentUnixTime,
    // writes "Fallback to local time: {0}" to the engine log as a warning and
    // hands the value to the callback, when there is one.
    static void UseLocalFallback(const std::function<void(int64_t)>& callback);
};

} // namespace game
