#pragma once
// The follow camera's target: a point that leads the farmer in the direction
// the joystick points (at most _cameraOffset on each ground axis) and drifts
// back to the farmer once the joystick has been left alone for a while. The
// target object is made at the scene root when the farmer is created.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/math/Math.hpp"

namespace game {

class PlayerFollowCam : public engine::Component {
public:
    // Points the Start camera at the target.
    void StartFollowing();

    engine::Transform* CamTarget() const;
    const engine::Vec3& CamOffset() const { return _camOffset; }

    template <class F> static void Describe(F& f) {
        f.Field("_cameraOffset", &PlayerFollowCam::_cameraOffset)
            .Field("_cameraOffsetSpeed", &PlayerFollowCam::_cameraOffsetSpeed)
            .Field("_cameraOffsetResetSpeed", &PlayerFollowCam::_cameraOffsetResetSpeed)
            .Field("_cameraOffsetResetDelay", &PlayerFollowCam::_cameraOffsetResetDelay);
    }

    void OnCreated() override;
    void OnAfterFrame() override;

private:
    float _cameraOffset = 3;
    float _cameraOffsetSpeed = 1;
    float _cameraOffsetResetSpeed = 2;
    float _cameraOffsetResetDelay = 1;
    engine::Ref<engine::Object> _camTarget;
    engine::Vec3 _camOffset{0, 0, 0};
    double _camResetTime = 0;
};

} // namespace game
