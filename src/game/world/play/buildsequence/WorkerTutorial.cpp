/*
 * Completes a worker house and then presents its worker. The building found in ActiveTutorial is
 * passed by TutorialRoutine into the timed run, which doesn't read the member again.
 */
#include "game/world/play/buildsequence/WorkerTutorial.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "game/world/sites/worker/WorkerBuilding.hpp"

namespace game {

void WorkerTutorial::ActiveTutorial(engine::Transform* target) {
    engine::Object* o = target ? target->GetObject() : nullptr;
    _workerBuilding = o ? o->GetComponent<WorkerBuilding>() : nullptr;
    TutorialBase::ActiveTutorial(target);
}

namespace {
// The target is a parameter, so a second run started meanwhile keeps its own.
engine::Routine WorkerRun(engine::Ref<WorkerBuilding> target) {
    co_await engine::Seconds(1.0f);
    if (WorkerBuilding* house = target.Get()) house->CompleteBuild();
    co_await engine::Seconds(1.0f);
    // Looked up anew after the wait, as the house may have gone since CompleteBuild; the highlight
    // is then skipped.
    if (WorkerBuilding* house = target.Get()) house->HighlightWorker();
    co_await engine::Seconds(2.0f);
}
} // namespace

engine::Routine WorkerTutorial::TutorialRoutine() {
    return WorkerRun(_workerBuilding);
}

} // namespace game
