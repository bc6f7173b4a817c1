/*
 * Registers the shop manager as a component with the engine.
 */
#include "game/services/ShopManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ShopManager);

} // namespace game
