#include "engine/physics/RigidBody.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Transform.hpp"

namespace engine {
RigidBody::RigidBody() {
    ++s_bodiesVersion;
}
RigidBody::~RigidBody() {
    ++s_bodiesVersion;
}
// A destroyed body is no longer found, even before it is freed.
void RigidBody::OnDestroyed() {
    ++s_bodiesVersion;
}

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
