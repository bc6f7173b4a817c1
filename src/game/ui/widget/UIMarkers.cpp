/*
 * Registers the two marker components, which have no logic to run.
 */
#include "game/ui/widget/UIMarkers.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIRedDot);
ENGINE_REGISTER_COMPONENT(UISystem_Loading);

} // namespace game
