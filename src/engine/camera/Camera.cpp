/*
 * Enters active cameras in the world's CameraSystem and projects world points to the screen
 * through the math functions. Main asks that system for its choice and gives null when there is
 * none.
 */
#include "engine/camera/Camera.hpp"

#include "engine/camera/CameraSystem.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

Camera* Camera::Main(World& world) {
    auto* system = world.FindService<CameraSystem>();
    return system ? system->MainCamera() : nullptr;
}

math::CameraPose Camera::Pose() const {
    // Built anew on each call, so projections follow the current transform and lens fields.
    const Transform& t = GetTransform();
    return {t.Position(), t.Rotation(), _fieldOfView, _nearClip, _farClip};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    return math::WorldToScreenPoint(Pose(), world, screenSize);
}

std::optional<Vec2> Camera::WorldToScreen(const Vec3& world, Vec2 screenSize) const {
    return math::WorldToScreen(Pose(), world, screenSize);
}

void Camera::OnActivate() {
    GetWorld().Service<CameraSystem>().Add(this);
}

void Camera::OnDeactivate() {
    if (auto* system = GetWorld().FindService<CameraSystem>()) system->Remove(this);
}

} // namespace engine
