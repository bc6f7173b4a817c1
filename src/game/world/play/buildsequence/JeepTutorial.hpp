#pragma once
// The truck stop's build sequence: after 1 s the build completes; 1 s later
// the truck is sent in at once and the camera looks at it; 3 s later the
// sequence ends (5 s).
#include "engine/core/Handle.hpp"
#include "game/world/play/buildsequence/TutorialBase.hpp"

namespace game {

class BuildingBehaviour;
class IJeepTutorialTarget;

class JeepTutorial : public TutorialBase {
public:
    void ActiveTutorial(engine::Transform* target) override;
    engine::Routine TutorialRoutine() override;

private:
    engine::Ref<BuildingBehaviour> _building;
    IJeepTutorialTarget* _jeep = nullptr; // the same component as _building, read only while it lives
};

} // namespace game
