/*
 * Build sequence that completes a worker house after one second, highlights its worker a second
 * later, and holds two seconds more.
 */
#include "game/world/buildsequence/WorkerTutorial.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "game/world/building/WorkerBuilding.hpp"

namespace game {

void WorkerTutorial::ActiveTutorial(engine::Transform* target) {
    engine::Object* o = target ? target->GetObject() : nullptr;
    _workerBuilding = o ? o->GetComponent<WorkerBuilding>() : nullptr;
    TutorialBase::ActiveTutorial(target);
}

engine::Routine WorkerTutorial::TutorialRoutine() {
    co_await engine::Seconds(1.0f);
    if (WorkerBuilding* house = _workerBuilding.Get()) house->CompleteBuild();
    co_await engine::Seconds(1.0f);
    // The house is fetched again because a second has passed since the last check.
    if (WorkerBuilding* house = _workerBuilding.Get()) house->HighlightWorker();
    co_await engine::Seconds(2.0f);
}

} // namespace game
