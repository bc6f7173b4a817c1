/*
 * Turns the collider's centre, radius and transform into a world-space sphere, directly or through
 * the kept copy.
 */
#include "engine/physics/SphereCollider.hpp"

#include <algorithm>

#include "engine/core/Registry.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

Shape SphereCollider::WorldShape() const {
    // Absolute values make mirrored axes count by size: scale (-3, 1, 2) with radius 0.5 gives
    // 1.5.
    const Vec3 s = glm::abs(GetTransform().LossyScale());
    return Shape::Sphere(WorldCenter(), _radius * std::max({s.x, s.y, s.z}));
}

const Shape& SphereCollider::KeptWorldShape(const Bounds*& bounds) const {
    return _kept.Get(
        GetTransform().PoseVersion(), bounds, [this] { return WorldShape(); }, Center(), _radius);
}

ENGINE_REGISTER_COMPONENT(SphereCollider);

} // namespace engine
