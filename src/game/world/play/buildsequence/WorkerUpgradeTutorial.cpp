/*
 * Closes the upgrade popup, plays the upgrade effect on the worker and opens the popup again.
 * ActiveTutorial keeps the worker as a component Ref plus an interface pointer, and the run checks
 * the first before using the second.
 */
#include "game/world/play/buildsequence/WorkerUpgradeTutorial.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "game/system/Upward.hpp"
#include "game/world/sites/building/IPopupOpener.hpp"
#include "game/world/sites/worker/IWorkerTutorialTarget.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

void WorkerUpgradeTutorial::ActiveTutorial(engine::Transform* target) {
    // Without this reset, a target that has no matching component would replay the effect on the
    // previous worker.
    _workerBehaviour = nullptr;
    _worker = nullptr;
    if (engine::Object* o = target ? target->GetObject() : nullptr)
        for (const auto& c : o->Components())
            if (auto* worker = dynamic_cast<IWorkerTutorialTarget*>(c.get()); worker && !c->IsDestroyed()) {
                _workerBehaviour = c.get();
                _worker = worker;
                break;
            }
    TutorialBase::ActiveTutorial(target);
}

namespace {
// The target is a parameter, so a second run started meanwhile keeps its own.
engine::Routine WorkerUpgradeRun(engine::Ref<engine::Component> _workerBehaviour,
                                 IWorkerTutorialTarget* _worker) {
    // The world is taken up front and not from the worker, so the popup can be reopened even if
    // the worker is gone by then.
    engine::World& world = engine::World::Current();
    Upward<IPopupOpener>(world).CloseUpgradePopup();
    co_await engine::Seconds(1.0f);
    if (_workerBehaviour) {
        _worker->PlayEffect();
        _worker->RefreshParameter();
    }
    co_await engine::Seconds(2.0f);
    Upward<IPopupOpener>(world).OpenUpgradePopup(GameManager::CurrentStageID());
}
} // namespace

engine::Routine WorkerUpgradeTutorial::TutorialRoutine() {
    return WorkerUpgradeRun(_workerBehaviour, _worker);
}

} // namespace game
