#include "engine/physics/SphereCollider.hpp"

#include <algorithm>

#include "engine/core/Registry.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

Shape SphereCollider::WorldShape() const {
    const Vec3 s = glm::abs(GetTransform().LossyScale());
    return Shape::Sphere(WorldCenter(), _radius * std::max({s.x, s.y, s.z}));
}

const Shape& SphereCollider::KeptWorldShape(const Bounds*& bounds) const {
    Kept& k = _kept;
    const uint64_t pose = GetTransform().PoseVersion();
    if (k.pose != pose || !math::SameBits(k.center, Center()) || !math::SameBits(k.radius, _radius)) {
        k.shape = WorldShape();
        k.bounds = k.shape.GetBounds();
        k.pose = pose;
        k.center = Center();
        k.radius = _radius;
    }
    bounds = &k.bounds;
    return k.shape;
}

ENGINE_REGISTER_COMPONENT(SphereCollider);

} // namespace engine
