#include "engine/physics/RigidBody.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

Vec3 RigidBody::Position() const {
    return GetTransform().Position();
}
Quat RigidBody::Rotation() const {
    return GetTransform().Rotation();
}
void RigidBody::MovePosition(const Vec3& position) {
    GetTransform().SetPosition(position);
}
void RigidBody::MoveRotation(const Quat& rotation) {
    GetTransform().SetRotation(rotation);
}

ENGINE_REGISTER_COMPONENT(RigidBody);

} // namespace engine
