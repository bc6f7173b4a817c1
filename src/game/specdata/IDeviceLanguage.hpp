#pragma once
// The device's system language as a language number (English 10, Korean 23),
// which the localiser reads once per device. The device stand-in does not
// report a language yet, so the game's setup may install a reader
// (Upward.hpp); by default, and without a world, the device is English.
namespace game {

class IDeviceLanguage {
public:
    virtual ~IDeviceLanguage() = default;
    virtual int SystemLanguage() { return 10; }
};

} // namespace game
