#include "platform/backend/BackendServices.hpp"

#include "engine/storage/SaveStore.hpp"
#include "platform/backend/LocalBackend.hpp"

namespace platform {

BackendServices::BackendServices(engine::World& world)
    : _backend(std::make_unique<LocalBackend>(world.Service<engine::SaveStore>())),
      _device(std::make_unique<DeviceIdentity>(world.Service<engine::SaveStore>())) {}

} // namespace platform
