#include "engine/math/Projection.hpp"

#include <algorithm>
#include <cmath>

namespace engine::math {

Mat4 WorldToCameraMatrix(const Vec3& position, const Quat& rotation) {
    // The conjugate is the inverse just for a unit quaternion, hence the normalize.
    const Mat4 inverseRotation = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
    return inverseRotation * glm::translate(Mat4(1), -position);
}

Mat4 ProjectionMatrix(float fieldOfView, float aspect, float nearClip, float farClip) {
    const float a = aspect > 0 ? aspect : 1;
    // On a screen taller than wide the view keeps the width a square screen
    // would show (and shows more height), so a phone held upright still sees
    // the farm around the farmer rather than a narrow strip of it.
    const float f = 1.0f / std::tan(fieldOfView * kDeg2Rad / 2) * std::min(a, 1.0f);
    const float depth = farClip - nearClip != 0 ? farClip - nearClip : 1;
    Mat4 m(0);
    m[0][0] = f / a;
    m[1][1] = f;
    m[2][2] = (farClip + nearClip) / depth;
    m[2][3] = 1; // w = camera-space z
    m[3][2] = -2 * farClip * nearClip / depth;
    return m;
}

Vec3 WorldToScreenPoint(const CameraPose& pose, const Vec3& world, Vec2 screenSize) {
    const Vec4 cam = WorldToCameraMatrix(pose.position, pose.rotation) * Vec4(world, 1);
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1;
    const Vec4 clip = ProjectionMatrix(pose.fieldOfView, aspect, pose.nearClip, pose.farClip) * cam;
    if (std::fabs(clip.w) < 1e-6f) return {screenSize.x / 2, screenSize.y / 2, cam.z};
    const float nx = clip.x / clip.w;
    const float ny = clip.y / clip.w;
    return {(nx + 1) / 2 * screenSize.x, (ny + 1) / 2 * screenSize.y, cam.z};
}

std::optional<Vec2> WorldToScreen(const CameraPose& pose, const Vec3& world, Vec2 screenSize) {
    const Vec3 p = WorldToScreenPoint(pose, world, screenSize);
    // Written as a negation so that a NaN depth also gives nothing.
    if (!(p.z > 1e-5f)) return std::nullopt;
    return Vec2(p.x, p.y);
}

} // namespace engine::math
