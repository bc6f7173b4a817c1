#include "engine/physics/BoxCollider.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

Shape BoxCollider::WorldShape() const {
    return Shape::LocalBox(GetTransform(), Center(), _size);
}

ENGINE_REGISTER_COMPONENT(BoxCollider);

} // namespace engine
