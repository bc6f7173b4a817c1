#pragma once
// The backend and the device identity of one world, replaceable by tests and
// front ends:
//
//   auto& services = platform::BackendServices::Of(world);
//   services.Backend().LoginWithCustomId({services.Device().UniqueIdentifier(), "farmstand"}, ...);
//
// By default the backend is the LocalBackend stand-in over its own database
// in the save directory (in memory when the world has none).
#include <memory>

#include "engine/core/World.hpp"
#include "platform/backend/DeviceIdentity.hpp"
#include "platform/backend/IBackend.hpp"

namespace platform {

class LocalBackend;

class BackendServices final : public engine::WorldService {
public:
    explicit BackendServices(engine::World& world);
    static BackendServices& Of(engine::World& world) { return world.Service<BackendServices>(); }

    IBackend& Backend() { return *_backend; }
    void SetBackend(std::unique_ptr<IBackend> backend) { _backend = std::move(backend); }
    // The stand-in when it is the backend in use (its fault switch, its data), else nothing.
    LocalBackend* Local();
    DeviceIdentity& Device() { return *_device; }
    void SetDevice(std::unique_ptr<DeviceIdentity> device) { _device = std::move(device); }

private:
    std::unique_ptr<IBackend> _backend;
    std::unique_ptr<DeviceIdentity> _device;
};

} // namespace platform
