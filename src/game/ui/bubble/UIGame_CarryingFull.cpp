/*
 * Registers the full sign's component; its methods forward to the bubble base.
 */
#include "game/ui/bubble/UIGame_CarryingFull.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIGame_CarryingFull);

} // namespace game
