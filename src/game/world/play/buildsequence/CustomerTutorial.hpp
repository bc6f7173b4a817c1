#pragma once
// The sales counter's build sequence: after 1 s the build completes and every
// customer line of the counter stops spawning; 1 s later each line sends in
// one customer and the camera follows the last one; 4.5 s later the lines
// spawn again (6.5 s).
#include "engine/core/Handle.hpp"
#include "game/world/play/buildsequence/TutorialBase.hpp"

namespace game {

class CounterBuilding;

class CustomerTutorial : public TutorialBase {
public:
    void ActiveTutorial(engine::Transform* target) override;
    engine::Routine TutorialRoutine() override;

private:
    engine::Ref<CounterBuilding> _building;
};

} // namespace game
