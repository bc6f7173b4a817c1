/*
 * Maps the joystick's two axes onto the ground plane; a missing stick gives zero.
 */
#include "game/system/InputManager.hpp"

#include "engine/core/Registry.hpp"

namespace game {

bool InputManager::IsMovementInput() const {
    // Lengths are compared squared: 0.3 gives 0.09 and is ignored.
    return !IsLocked && engine::math::SqrMagnitude(MovementInput) > MOVEMENT_THRESHOLD;
}

void InputManager::Refresh() {
    const engine::VirtualJoystick* stick = JoyStick.Get();
    const engine::Vec2 v = stick ? stick->Value() : engine::Vec2(0);
    MovementInput = engine::Vec3(v.x, 0, v.y);
}

ENGINE_REGISTER_COMPONENT(InputManager);

} // namespace game
