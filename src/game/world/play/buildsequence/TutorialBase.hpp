#pragma once
// The build sequences: short scripted shows of a new building or upgrade,
// run by TutorialManager behind the letterbox with the joystick locked and
// the look-at camera aimed at the target. TutorialBase is the base of the
// six sequences; each keeps what it needs of its target in ActiveTutorial
// and plays its timed steps in TutorialRoutine.
#include "engine/core/Routine.hpp"
#include "engine/text/EnumNames.hpp"

namespace engine {
class Transform;
}

namespace game {

enum class TUTORIAL_TYPE : int {
    BUILD_TOMATO = 0,
    CUSTOMER = 1,
    WORKER = 2,
    FARM = 3,
    JEEP = 4,
    BUILD_ANY = 5,
    WORKER_UPGRADE = 6
};
ENGINE_ENUM_NAMES(TUTORIAL_TYPE, BUILD_TOMATO, CUSTOMER, WORKER, FARM, JEEP, BUILD_ANY, WORKER_UPGRADE)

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
