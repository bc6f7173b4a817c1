#pragma once
// The sequence of a bought worker upgrade: the upgrade popup closes; after
// 1 s the worker's effect plays and its stats are refreshed; 2 s later the
// upgrade popup opens again (3 s).
#include "engine/core/Handle.hpp"
#include "game/world/play/buildsequence/TutorialBase.hpp"

namespace engine {
class Component;
}

namespace game {

class IWorkerTutorialTarget;

class WorkerUpgradeTutorial : public TutorialBase {
public:
    void ActiveTutorial(engine::Transform* target) override;
    engine::Routine TutorialRoutine() override;

private:
    engine::Ref<engine::Component> _workerBehaviour;
    IWorkerTutorialTarget* _worker = nullptr; // the same component, read only while it lives
};

} // namespace game
