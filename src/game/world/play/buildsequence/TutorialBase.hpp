#pragma once
// The build sequences: short scripted shows of a new building or upgrade,
// run by TutorialManager behind the letterbox with the joystick locked and
// the look-at camera aimed at the target. TutorialBase is the base of the
// six sequences; each keeps what it needs of its target in ActiveTutorial
// and plays its timed steps in TutorialRoutine.
#include "engine/core/Routine.hpp"
#include "game/world/stage/manager/IBuildSequences.hpp"

namespace engine {
class Transform;
}

namespace game {

class TutorialBase {
public:
    virtual ~TutorialBase() = default;
    // Keeps what the sequence needs of the target (in the derived class, first),
    // then aims the Tutorial camera at the target (the base).
    virtual void ActiveTutorial(engine::Transform* target);
    // The sequence's timed steps (game time).
    virtual engine::Routine TutorialRoutine() = 0;
};

} // namespace game
