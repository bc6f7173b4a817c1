#pragma once
// The worker house's build sequence: after 1 s the build completes; 1 s
// later the new worker is highlighted (camera and effect); 2 s later the
// sequence ends (4 s).
#include "engine/core/Handle.hpp"
#include "game/world/play/buildsequence/TutorialBase.hpp"

namespace game {

class WorkerBuilding;

class WorkerTutorial : public TutorialBase {
public:
    void ActiveTutorial(engine::Transform* target) override;
    engine::Routine TutorialRoutine() override;

private:
    engine::Ref<WorkerBuilding> _workerBuilding;
};

} // namespace game
