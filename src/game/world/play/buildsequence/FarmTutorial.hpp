#pragma once
// A farm's build sequence: after 1 s the build completes and the field's
// growth restarts three times as fast, so the first crop is ready in a
// third of its time; 1 s later the sequence ends (2 s).
#include "engine/core/Handle.hpp"
#include "game/world/play/buildsequence/TutorialBase.hpp"

namespace game {

class FarmBuilding;

class FarmTutorial : public TutorialBase {
public:
    static constexpr int GROWTH_SPEED = 3;

    void ActiveTutorial(engine::Transform* target) override;
    engine::Routine TutorialRoutine() override;

private:
    engine::Ref<FarmBuilding> _farmBuilding;
};

} // namespace game
