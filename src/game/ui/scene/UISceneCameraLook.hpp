#pragma once
// The camera look of the scene buttons: 0.02 s after the press the joystick
// locks and the Tutorial camera looks at the target for 2 s of game time, then
// the Start camera follows the farmer again. The flag is set for the whole
// look; the routine belongs to the button component, which stops it when it
// goes away.
//
//   StartRoutine(UISceneCameraLook::WaitForCameraMove(target, _isLooking));
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace game {

class UISceneCameraLook {
public:
    static constexpr float START_DELAY = 0.02f;
    static constexpr float LOOK_TIME = 2.0f;

    static engine::Routine WaitForCameraMove(engine::Ref<engine::Object> target, bool& isLooking);
};

} // namespace game
