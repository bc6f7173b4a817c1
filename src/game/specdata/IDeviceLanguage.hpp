#pragma once
// The device's system language as a language number (English 10, Korean 23),
// which the localiser reads once per device: by default the process locale's
// (platform::SystemLanguage); a test lends its own device (Upward.hpp).
#include "platform/DeviceLanguage.hpp"

namespace game {

class IDeviceLanguage {
public:
    virtual ~IDeviceLanguage() = default;
    virtual int SystemLanguage() { return platform::SystemLanguage(); }
};

} // namespace game
