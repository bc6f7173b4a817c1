/*
 * Completes a new farm and starts its field at a faster growth. ActiveTutorial finds the farm
 * building on the target, and TutorialRoutine copies it into the timed run together with the speed
 * factor.
 */
#include "game/world/play/buildsequence/FarmTutorial.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "game/world/sites/farm/Farm.hpp"
#include "game/world/sites/farm/FarmBuilding.hpp"

namespace game {

void FarmTutorial::ActiveTutorial(engine::Transform* target) {
    engine::Object* o = target ? target->GetObject() : nullptr;
    _farmBuilding = o ? o->GetComponent<FarmBuilding>() : nullptr;
    TutorialBase::ActiveTutorial(target);
}

namespace {
// The target is a parameter, so a second run started meanwhile keeps its own.
engine::Routine FarmRun(engine::Ref<FarmBuilding> target, int growthSpeed) {
    co_await engine::Seconds(1.0f);
    if (FarmBuilding* building = target.Get()) {
        building->CompleteBuild();
        // Growth starts after CompleteBuild and only if the building has a field; without one the
        // sequence still plays out its time.
        if (Farm* field = building->Farm()) field->StartGrowth(growthSpeed);
    }
    co_await engine::Seconds(1.0f);
}
} // namespace

engine::Routine FarmTutorial::TutorialRoutine() {
    return FarmRun(_farmBuilding, GROWTH_SPEED);
}

} // namespace game
