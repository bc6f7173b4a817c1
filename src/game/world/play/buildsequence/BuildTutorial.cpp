#include "game/world/play/buildsequence/BuildTutorial.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"

namespace game {

void BuildTutorial::ActiveTutorial(engine::Transform* target) {
    engine::Object* o = target ? target->GetObject() : nullptr;
    _buildingBehaviour = o ? o->GetComponent<BuildingBehaviour>() : nullptr;
    TutorialBase::ActiveTutorial(target);
}

namespace {
// The target is a parameter, so a second run started meanwhile keeps its own.
engine::Routine BuildRun(engine::Ref<BuildingBehaviour> target) {
    co_await engine::Seconds(1.0f);
    if (BuildingBehaviour* building = target.Get()) building->CompleteBuild();
    co_await engine::Seconds(2.0f);
}
} // namespace

engine::Routine BuildTutorial::TutorialRoutine() {
    return BuildRun(_buildingBehaviour);
}

} // namespace game
