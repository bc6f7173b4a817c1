/*
 * Completes a truck stop, then brings its truck in for the camera. ActiveTutorial searches the
 * target for a building that also implements the truck interface, and keeps it both as a Ref and
 * as an interface pointer. The timed run needs both: the Ref tells whether the pointer may still
 * be used.
 */
#include "game/world/play/buildsequence/JeepTutorial.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "game/system/VirtualCameraController.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/truck/IJeepTutorialTarget.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

void JeepTutorial::ActiveTutorial(engine::Transform* target) {
    // Cleared first, so a target without a match doesn't inherit the previous run's building; such
    // a run just waits out its 5 s.
    _building = nullptr;
    _jeep = nullptr;
    if (engine::Object* o = target ? target->GetObject() : nullptr)
        for (BuildingBehaviour* b : o->GetComponents<BuildingBehaviour>())
            if (auto* jeep = dynamic_cast<IJeepTutorialTarget*>(b)) {
                _building = b;
                _jeep = jeep;
                break;
            }
    TutorialBase::ActiveTutorial(target);
}

namespace {
// The target is a parameter, so a second run started meanwhile keeps its own.
engine::Routine JeepRun(engine::Ref<BuildingBehaviour> _building, IJeepTutorialTarget* _jeep) {
    co_await engine::Seconds(1.0f);
    if (BuildingBehaviour* building = _building.Get()) building->CompleteBuild();
    co_await engine::Seconds(1.0f);
    if (_building) {
        engine::Transform* truck = _jeep->SpawnJeepForTutorial();
        if (VirtualCameraController* cameras = GameManager::Cam())
            if (truck) cameras->SetMainTarget(CAM_TYPE::Tutorial, truck);
    }
    co_await engine::Seconds(3.0f);
}
} // namespace

engine::Routine JeepTutorial::TutorialRoutine() {
    return JeepRun(_building, _jeep);
}

} // namespace game
