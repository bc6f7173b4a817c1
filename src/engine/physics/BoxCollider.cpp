/*
 * Gives the collider's box in world space, with its bounds, from one cache that Get brings up to
 * date.
 */
#include "engine/physics/BoxCollider.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

Shape BoxCollider::WorldShape() const {
    return _box.Get(GetTransform(), Center(), _size);
}

void BoxCollider::WorldShapeAndBounds(Shape& shape, Bounds& bounds) const {
    shape = _box.Get(GetTransform(), Center(), _size);
    bounds = _box.CachedBounds();
}

const Shape& BoxCollider::KeptWorldShape(const Bounds*& bounds) const {
    const Transform& t = GetTransform();
    // A pointer, not a copy, so it can be taken before Get below refreshes the bounds it points
    // to.
    bounds = &_box.CachedBounds();
    if (_box.Holds(t.PoseVersion(), Center(), _size)) return _box.CachedShape();
    return _box.Get(t, Center(), _size);
}

ENGINE_REGISTER_COMPONENT(BoxCollider);

} // namespace engine
