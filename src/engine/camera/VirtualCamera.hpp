#pragma once
// A virtual camera: a wish for where the main camera should be. It sits
// at its follow target's position plus `followOffset` in world axes (or at its own
// transform without one) and turns to its look-at target plus `lookAtOffset`
// (or keeps its own rotation). The camera brain puts the main camera at the
// live virtual camera: the active one with the highest priority, the most
// recently switched on among equals.
//
//   { "type": "VirtualCamera", "priority": 10, "follow": "Player", "lookAt": "Player",
//     "followOffset": [0, 12, -9], "fieldOfView": 40 }
//
//   vcam->SetFollow(&target); vcam->SetLookAt(&target); vcam->SetPriority(100);
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/math/Math.hpp"

namespace engine {

// Where a camera is and how wide it sees.
struct CameraState {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};
CameraState LerpCameraState(const CameraState& a, const CameraState& b, float t);

class VirtualCamera : public Component {
public:
    template <class F> static void Describe(F& f) {
        f.Field("priority", &VirtualCamera::_priority)
            .Field("follow", &VirtualCamera::_follow)
            .Field("lookAt", &VirtualCamera::_lookAt)
            .Field("followOffset", &VirtualCamera::_followOffset)
            .Field("lookAtOffset", &VirtualCamera::_lookAtOffset)
            .Field("fieldOfView", &VirtualCamera::_fieldOfView);
    }

    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    Object* Follow() const { return _follow.Get(); }
    void SetFollow(Object* target) { _follow = target; }
    void SetFollow(Transform* target);
    Object* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(Object* target) { _lookAt = target; }
    void SetLookAt(Transform* target);
    const Vec3& FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const Vec3& offset) { _followOffset = offset; }
    const Vec3& LookAtOffset() const { return _lookAtOffset; }
    void SetLookAtOffset(const Vec3& offset) { _lookAtOffset = offset; }
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

    // Where it wants the camera now; also moves its own object there.
    CameraState UpdateState();
    // Higher for cameras switched on later (ties of priority go to them).
    uint64_t ActivationSerial() const { return _activation; }

    void OnActivate() override;
    void OnDeactivate() override;

private:
    int _priority = 10;
    Ref<Object> _follow;
    Ref<Object> _lookAt;
    Vec3 _followOffset{0, 0, 0};
    Vec3 _lookAtOffset{0, 0, 0};
    float _fieldOfView = 60;
    uint64_t _activation = 0;
    // The last look heading and the rotation toward it.
    struct Look {
        bool valid = false;
        Vec3 heading{0};
        Quat rotation{1, 0, 0, 0};
    };
    Look _look;
};

} // namespace engine
