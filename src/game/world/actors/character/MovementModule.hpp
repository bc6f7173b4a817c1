#pragma once
// Moves the character along a direction at its stat speed, turning it a fifth
// of the way toward that direction each call.
#include "engine/core/Handle.hpp"
#include "engine/math/Math.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/world/actors/character/CharacterModuleBase.hpp"

namespace game {

class MovementModule : public CharacterModuleBase {
public:
    void Initialize() override;
    // One frame's step along `direction` (normalised here; a tiny one counts as none).
    void Move(const engine::Vec3& direction);

    // Linear interpolation of two rotations along the shorter way, normalised.
    static engine::Quat LerpRotation(const engine::Quat& a, engine::Quat b, float t);

    // The last normalised move direction.
    engine::Vec3 Direction{0, 0, 0};
    // True while the joystick drives the character (kept by InputMoveModule).
    bool IsMoving = false;

protected:
    engine::Ref<engine::RigidBody> _rigidbody;

private:
    // The last turn: its direction, the rotation it started from and where it led.
    struct Turn {
        bool valid = false;
        engine::Vec3 direction{0};
        engine::Quat from{1, 0, 0, 0};
        engine::Quat result{1, 0, 0, 0};
    } _turn;
};

} // namespace game
