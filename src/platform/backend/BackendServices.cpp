/*
 * Builds the default pair for a world: the identity draws on the world's SaveStore, the backend on
 * a database path chosen here.
 */
#include "platform/backend/BackendServices.hpp"

#include <filesystem>

#include "engine/storage/SaveStore.hpp"
#include "platform/backend/LocalBackend.hpp"

namespace platform {

BackendServices::BackendServices(engine::World& world)
    : _device(std::make_unique<DeviceIdentity>(world.Service<engine::SaveStore>())) {
    const std::string path =
        world.SaveDir().empty()
            ? std::string(":memory:")
            : (std::filesystem::path(world.SaveDir()) / LocalBackend::kDatabaseName).string();
    _backend = std::make_unique<LocalBackend>(path, world);
}

LocalBackend* BackendServices::Local() {
    // A backend put in through SetBackend may be another type; the cast then yields null.
    return dynamic_cast<LocalBackend*>(_backend.get());
}

} // namespace platform
