/*
 * Holds nothing but the registration of the marker component with the engine.
 */
#include "game/world/sites/building/StageInteract.hpp"

#include "engine/core/Registry.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(StageInteract);

} // namespace game
