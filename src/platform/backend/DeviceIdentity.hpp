#pragma once
// The device's unique identifier: 32 hexadecimal digits generated on first
// use and kept in the save store (file "Device"), so the same installation
// always reports the same id. Deleting the player's save does not touch it.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class SaveStore;
}

namespace platform {

class DeviceIdentity {
public:
    static constexpr const char* kFile = "Device";
    static constexpr const char* kKey = "DeviceUniqueIdentifier";

    // `random` makes the new id's bits; the default draws from the system's
    // random device.
    explicit DeviceIdentity(engine::SaveStore& store, std::function<uint64_t()> random = {});
    const std::string& UniqueIdentifier();

private:
    engine::SaveStore& _store;
    std::function<uint64_t()> _random;
    std::string _id;
};

} // namespace platform
