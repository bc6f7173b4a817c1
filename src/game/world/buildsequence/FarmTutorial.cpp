/*
 * Build sequence that completes a farm building after one second and sets its field growing, then
 * holds one second more.
 */
#include "game/world/buildsequence/FarmTutorial.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "game/world/farm/Farm.hpp"
#include "game/world/farm/FarmBuilding.hpp"

namespace game {

void FarmTutorial::ActiveTutorial(engine::Transform* target) {
    engine::Object* o = target ? target->GetObject() : nullptr;
    _farmBuilding = o ? o->GetComponent<FarmBuilding>() : nullptr;
    TutorialBase::ActiveTutorial(target);
}

engine::Routine FarmTutorial::TutorialRoutine() {
    co_await engine::Seconds(1.0f);
    if (FarmBuilding* building = _farmBuilding.Get()) {
        building->CompleteBuild();
        // Growth starts after CompleteBuild, at GROWTH_SPEED; a building without a field is still
        // completed.
        if (Farm* field = building->Farm()) field->StartGrowth(GROWTH_SPEED);
    }
    co_await engine::Seconds(1.0f);
}

} // namespace game
