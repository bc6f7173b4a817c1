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
    const Shape& shape = _box.Get(GetTransform(), Center(), _size);
    bounds = &_box.CachedBounds();
    return shape;
}

ENGINE_REGISTER_COMPONENT(BoxCollider);

} // namespace engine
