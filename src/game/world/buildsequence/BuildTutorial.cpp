/*
 * Build sequence that completes the target's BuildingBehaviour one second in, then holds two
 * seconds more. The component is looked up before the base class gets the target.
 */
#include "game/world/buildsequence/BuildTutorial.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "game/world/building/BuildingBehaviour.hpp"

namespace game {

void BuildTutorial::ActiveTutorial(engine::Transform* target) {
    engine::Object* o = target ? target->GetObject() : nullptr;
    _buildingBehaviour = o ? o->GetComponent<BuildingBehaviour>() : nullptr;
    TutorialBase::ActiveTutorial(target);
}

engine::Routine BuildTutorial::TutorialRoutine() {
    co_await engine::Seconds(1.0f);
    // Checked after the wait; a null target or missing component just leaves the timing.
    if (BuildingBehaviour* building = _buildingBehaviour.Get()) building->CompleteBuild();
    co_await engine::Seconds(2.0f);
}

} // namespace game
