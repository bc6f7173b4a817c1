/*
 * Turns a capsule's local centre, radius, height and axis into a world-space segment with a
 * radius, and keeps that result until the pose or a setting changes.
 */
#include "engine/physics/CapsuleCollider.hpp"

#include <algorithm>

#include "engine/core/Registry.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

Shape CapsuleCollider::WorldShape() const {
    const Transform& t = GetTransform();
    const Vec3 s = glm::abs(t.LossyScale());
    const int axis = std::clamp(static_cast<int>(_direction), 0, 2);
    const float axisScale = s[axis];
    const float radialScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::abs(_radius) * radialScale;
    // The height includes both round ends, so the radius comes off each half: height 2, radius 0.5
    // and scale 1 give 1 - 0.5 = 0.5. A negative result becomes 0.
    const float halfSegment = std::max(0.0f, std::abs(_height) * axisScale * 0.5f - r);
    Vec3 local(0);
    local[axis] = 1;
    const Vec3 along = t.Rotation() * local * halfSegment;
    const Vec3 c = WorldCenter();
    return Shape::Capsule(c - along, c + along, r);
}

const Shape& CapsuleCollider::KeptWorldShape(const Bounds*& bounds) const {
    return _kept.Get(
        GetTransform().PoseVersion(), bounds, [this] { return WorldShape(); }, Center(), _radius, _height,
        _direction);
}

ENGINE_REGISTER_COMPONENT(CapsuleCollider);

} // namespace engine
