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

ENGINE_REGISTER_COMPONENT(BoxCollider);

} // namespace engine
