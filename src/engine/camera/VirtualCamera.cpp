#include "engine/camera/VirtualCamera.hpp"

#include "engine/camera/CameraSystem.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(VirtualCamera);

CameraState LerpCameraState(const CameraState& a, const CameraState& b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return {a.position + (b.position - a.position) * t, glm::normalize(glm::slerp(a.rotation, b.rotation, t)),
            a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

void VirtualCamera::SetFollow(Transform* target) {
    _follow = target ? target->GetObject() : nullptr;
}
void VirtualCamera::SetLookAt(Transform* target) {
    _lookAt = target ? target->GetObject() : nullptr;
}

CameraState VirtualCamera::UpdateState() {
    Transform& self = GetTransform();
    CameraState s;
    s.fieldOfView = _fieldOfView;
    // Its own pose is read only where no target gives one.
    Object* follow = _follow.Get();
    s.position = follow ? follow->GetTransform().Position() + _followOffset : self.Position();
    bool looking = false;
    if (Object* look = _lookAt.Get()) {
        const Vec3 dir = look->GetTransform().Position() + _lookAtOffset - s.position;
        if (glm::dot(dir, dir) > 1e-10f) {
            // A camera following what it looks at keeps the same heading
            // frame after frame, and the rotation depends on the heading
            // alone: the rotation toward it is kept.
            const Vec3 heading = glm::normalize(dir);
            if (!_look.valid || !math::SameBits(heading, _look.heading))
                _look = {true, heading, math::LookRotation(dir)};
            s.rotation = _look.rotation;
            looking = true;
        }
    }
    if (!looking) s.rotation = self.Rotation();
    self.SetPosition(s.position);
    self.SetRotation(s.rotation);
    return s;
}

void VirtualCamera::OnActivate() {
    auto& system = GetWorld().Service<CameraSystem>();
    _activation = system.NextActivation();
    system.Add(this);
}

void VirtualCamera::OnDeactivate() {
    if (auto* system = GetWorld().FindService<CameraSystem>()) system->Remove(this);
}

} // namespace engine
