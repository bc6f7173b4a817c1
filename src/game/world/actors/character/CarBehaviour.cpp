/*
 * Drives the vehicle from the joystick at each physics step, through its rigid body if it has one
 * and otherwise through its transform.
 */
#include "game/world/actors/character/CarBehaviour.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/system/InputManager.hpp"
#include "game/world/actors/character/MovementModule.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CarBehaviour);

void CarBehaviour::OnCreated() {
    _rigidbody = GetComponent<engine::RigidBody>();
}

void CarBehaviour::OnFixedStep() {
    InputManager* input = GameManager::Input();
    if (!input || !input->IsMovementInput()) return;
    engine::Vec3 in = input->MovementInput;
    // The limit is on the squared length: a tilt of 0.3 gives 0.09 and is ignored, 0.4 gives 0.16
    // and drives.
    if (glm::dot(in, in) <= 0.1f) return;
    if (engine::Object* cam = _camera.Get()) {
        // Only the yaw is used; the camera's pitch would tilt the step off the ground.
        const float yaw = cam->GetTransform().EulerAngles().y;
        in = engine::math::Euler(0, yaw, 0) * in;
    }
    const float length = glm::length(in);
    // Normalising makes the speed independent of the tilt: at Speed 5 a step of 0.02 seconds moves
    // 0.1 units.
    const engine::Vec3 dir = length < 0.00001f ? engine::Vec3(0) : in / length;
    const engine::Vec3 step = dir * engine::Time::FixedDeltaTime() * Speed;
    if (engine::RigidBody* body = _rigidbody.Get()) {
        body->MovePosition(body->Position() + step);
        body->SetVelocity(engine::Vec3(0));
    } else {
        GetTransform().Translate(step);
    }
    if (engine::Object* model = _carModel.Get(); model && dir != engine::Vec3(0)) {
        engine::Transform& mt = model->GetTransform();
        mt.SetRotation(MovementModule::LerpRotation(mt.Rotation(), engine::math::LookRotation(dir), 0.2f));
    }
}

} // namespace game
