#pragma once
// Perspective cameras in the world's axes: a camera looks along its forward
// (+z) axis with +y up and +x right. Screen points are pixels with the origin
// at the bottom-left corner and y up; the screen's aspect is width / height
// and the field of view is vertical, in degrees, on a screen at least as wide
// as high; on a taller screen it is the horizontal one (the view a square
// screen would show, widened upwards and downwards).
//
//   engine::math::CameraPose pose{cameraPosition, cameraRotation, 60};
//   std::optional<Vec2> p = engine::math::WorldToScreen(pose, worldPoint, {1080, 1920});
//
// The matrices are the same projection for a renderer: clip = Projection * WorldToCamera * point,
// with depth in [-1, 1] from the near to the far plane.
#include <optional>

#include "engine/math/Math.hpp"

namespace engine::math {

struct CameraPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
};

// World to camera space (x right, y up, z forward).
Mat4 WorldToCameraMatrix(const Vec3& position, const Quat& rotation);
// Camera space to clip space.
Mat4 ProjectionMatrix(float fieldOfView, float aspect, float nearClip, float farClip);

// The screen point of a world point: x and y in pixels, z its distance in
// front of the camera along the forward axis (negative behind it).
Vec3 WorldToScreenPoint(const CameraPose& pose, const Vec3& world, Vec2 screenSize);
// The screen point, or nothing when the point is not in front of the camera
// (the screen point may still lie outside the screen).
std::optional<Vec2> WorldToScreen(const CameraPose& pose, const Vec3& world, Vec2 screenSize);

} // namespace engine::math
