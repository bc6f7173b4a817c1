/*
 * Points a worker task at its current field and decides whether that field has work to offer.
 */
#include "game/world/sites/farm/WorkerTask.hpp"

#include "game/world/sites/farm/Farm.hpp"
#include "game/world/sites/stack/ItemStackArea.hpp"

namespace game {

void FarmTask::SetFarm(Farm* farm) {
    _farm = farm;
}

bool FarmTask::IsHold() const {
    Farm* farm = _farm.Get();
    if (!farm) return true;
    ItemStackArea* stack = farm->GetItemStackArea();
    // A field not yet initialized has no stack, so its task is held.
    return !stack || stack->GetRemainSpace() <= 0;
}

} // namespace game
