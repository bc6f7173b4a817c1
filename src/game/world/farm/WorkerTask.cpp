/*
 * Puts a farm task on hold while its farm is gone, has no item stack, or its stack has no space
 * left.
 */
#include "game/world/farm/WorkerTask.hpp"

#include "game/world/farm/Farm.hpp"
#include "game/world/stack/ItemStackArea.hpp"

namespace game {

void FarmTask::SetFarm(Farm* farm) {
    _farm = farm;
}

bool FarmTask::IsHold() const {
    Farm* farm = _farm.Get();
    if (!farm) return true;
    ItemStackArea* stack = farm->GetItemStackArea();
    return !stack || stack->GetRemainSpace() <= 0;
}

} // namespace game
