#pragma once
// Short vibrations of the device, through the current world's vibrator
// service. Vibrate(ms) and Vibrate() do nothing while the haptic option is
// off; the pattern and Cancel go through regardless.
//
//   Vibration::Vibrate(25);
#include <cstdint>
#include <vector>

namespace game {

class Vibration {
public:
    static void Vibrate(int64_t milliseconds);
    static void Vibrate();
    static void Vibrate(const std::vector<int64_t>& pattern, int repeat);
    static void Cancel();
};

} // namespace game
