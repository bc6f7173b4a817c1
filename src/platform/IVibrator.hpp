#pragma once
// The device's vibrator.
#include <cstdint>
#include <vector>

namespace platform {

class IVibrator {
public:
    virtual ~IVibrator() = default;
    virtual void Vibrate(int64_t milliseconds) = 0;
    // The device's default vibration.
    virtual void Vibrate() = 0;
    // Alternating off and on durations in milliseconds; `repeat` is the index
    // to repeat from, -1 for once.
    virtual void Vibrate(const std::vector<int64_t>& pattern, int repeat) = 0;
    virtual void Cancel() = 0;
};

} // namespace platform
