#pragma once
// The build sequence of most buildings: after 1 s the build completes (new
// look, pad re-armed, BUILD raised); 2 s later the sequence ends.
#include "engine/core/Handle.hpp"
#include "game/world/play/buildsequence/TutorialBase.hpp"

namespace game {

class BuildingBehaviour;

class BuildTutorial : public TutorialBase {
public:
    void ActiveTutorial(engine::Transform* target) override;
    engine::Routine TutorialRoutine() override;

private:
    engine::Ref<BuildingBehaviour> _buildingBehaviour;
};

} // namespace game
