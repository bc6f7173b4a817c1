/*
 * Hides the exit zone's object on Initialize and shows it on ActiveBuilding; an unset zone
 * reference is skipped.
 */
#include "game/world/sites/building/ExitBuilding.hpp"

#include "engine/core/Registry.hpp"

namespace game {

void ExitBuilding::Initialize() {
    if (ExitBehaviour* exit = _exit.Get()) exit->GetObject()->SetActive(false);
}

void ExitBuilding::ActiveBuilding() {
    if (ExitBehaviour* exit = _exit.Get()) exit->GetObject()->SetActive(true);
}

ENGINE_REGISTER_COMPONENT(ExitBuilding);

} // namespace game
