#include "engine/physics/BoxCollider.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

Shape BoxCollider::WorldShape() const {
    const Transform& t = GetTransform();
    return Shape::Box(WorldCenter(), t.Rotation(), _size * 0.5f * glm::abs(t.LossyScale()));
}

ENGINE_REGISTER_COMPONENT(BoxCollider);

} // namespace engine
