/*
 * Flips the stored flag, then shows the look its new value selects.
 */
#include "game/world/sites/building/UnlockBuilding.hpp"

#include "engine/core/Registry.hpp"

namespace game {

void UnlockBuilding::ToggleOnOff() {
    _toggle = !_toggle;
    ShowBuildObjects(_toggle);
}

ENGINE_REGISTER_COMPONENT(UnlockBuilding);

} // namespace game
