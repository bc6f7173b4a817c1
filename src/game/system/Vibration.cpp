/*
 * Forwards vibration requests to the device, looking up the vibrator and the haptic option on
 * every call, so a change of world or option takes effect at once.
 */
#include "game/system/Vibration.hpp"

#include "engine/core/World.hpp"
#include "game/system/IOptionSwitches.hpp"
#include "game/system/Upward.hpp"
#include "platform/DeviceServices.hpp"

namespace game {
namespace {
platform::IVibrator& Vibrator() {
    return platform::DeviceServices::Of(engine::World::Current()).Vibrator();
}
// Until an IOptionSwitches is installed, the interface's own default answers here.
bool HapticOn() {
    return Upward<IOptionSwitches>().IsHapticOn();
}
} // namespace

void Vibration::Vibrate(int64_t milliseconds) {
    if (HapticOn()) Vibrator().Vibrate(milliseconds);
}

void Vibration::Vibrate() {
    if (HapticOn()) Vibrator().Vibrate();
}

void Vibration::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    Vibrator().Vibrate(pattern, repeat);
}

void Vibration::Cancel() {
    Vibrator().Cancel();
}

} // namespace game
