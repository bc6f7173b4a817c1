/*
 * Moves a separate target object that the camera follows instead of the player itself. OnCreated
 * makes the target, StartFollowing hands it to the camera controller, and OnAfterFrame places it
 * at the player's position plus an offset that grows with input and shrinks after a pause.
 */
#include "game/world/actors/character/PlayerFollowCam.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/system/InputManager.hpp"
#include "game/system/VirtualCameraController.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayerFollowCam);

void PlayerFollowCam::OnCreated() {
    engine::Object* target = GetWorld().CreateObject("[CameraTarget]");
    target->GetTransform().SetPosition(GetTransform().Position());
    _camTarget = target;
}

engine::Transform* PlayerFollowCam::CamTarget() const {
    engine::Object* o = _camTarget.Get();
    return o ? &o->GetTransform() : nullptr;
}

void PlayerFollowCam::StartFollowing() {
    if (VirtualCameraController* cams = GameManager::Cam())
        if (engine::Transform* target = CamTarget()) cams->SetMainTarget(CAM_TYPE::Start, target);
}

void PlayerFollowCam::OnAfterFrame() {
    const float dt = engine::Time::DeltaTime();
    const double now = engine::Time::GameTime();
    InputManager* input = GameManager::Input();
    if (input && input->IsMovementInput()) {
        const engine::Vec3 in = input->MovementInput;
        const float m = _cameraOffset;
        // The step shrinks with the distance to the limit. With full input, limit 3, speed 1 and a
        // 0.02 s frame, it is 0.06 from offset 0 but 0.02 from offset 2.
        _camOffset.x += in.x * _cameraOffsetSpeed * dt * std::fabs(in.x * m - _camOffset.x);
        _camOffset.z += in.z * _cameraOffsetSpeed * dt * std::fabs(in.z * m - _camOffset.z);
        _camOffset.x = engine::math::Clamp(_camOffset.x, -m, m);
        _camOffset.z = engine::math::Clamp(_camOffset.z, -m, m);
        _camOffset.y = 0;
        // Each frame with input pushes the return further off.
        _camResetTime = now + _cameraOffsetResetDelay;
    }
    if (now >= _camResetTime) {
        // Capped at 1 so that a long frame lands on the player instead of overshooting.
        const float t = engine::math::Clamp01(_cameraOffsetResetSpeed * dt);
        _camOffset.x += (0 - _camOffset.x) * t;
        _camOffset.z += (0 - _camOffset.z) * t;
        _camOffset.y = 0;
    }
    if (engine::Transform* target = CamTarget()) target->SetPosition(GetTransform().Position() + _camOffset);
}

} // namespace game
