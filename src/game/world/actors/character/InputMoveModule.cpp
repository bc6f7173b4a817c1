/*
 * Reads the joystick each frame and passes its direction to Move, which normalises it, so a
 * stronger tilt does not walk faster. IsMoving remembers the last state, so the running flag is
 * written only when walking starts or stops.
 */
#include "game/world/actors/character/InputMoveModule.hpp"

#include "game/system/InputManager.hpp"
#include "game/world/actors/character/AnimationModule.hpp"
#include "game/world/actors/character/CharacterBehaviour.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(InputMoveModule);

void InputMoveModule::OnFrame() {
    InputManager* input = GameManager::Input();
    const engine::Vec3 in = input ? input->MovementInput : engine::Vec3(0);
    // The squared length is compared: a tilt of 0.3 gives 0.09 and counts as standing still.
    if (input && input->IsMovementInput() && glm::dot(in, in) > 0.1f) {
        if (!IsMoving) {
            IsMoving = true;
            if (CharacterBehaviour* owner = Owner())
                owner->GetModule<AnimationModule>()->SetBoolMovement(true);
        }
        Move(in);
    } else if (IsMoving) {
        IsMoving = false;
        if (CharacterBehaviour* owner = Owner()) owner->GetModule<AnimationModule>()->SetBoolMovement(false);
        if (engine::RigidBody* body = _rigidbody.Get()) body->SetVelocity(engine::Vec3(0));
    }
}

} // namespace game
