#pragma once
// A kinematic rigid body. It marks its object (and the colliders on its
// children) as a moving body, which contacts need; it is moved only by
// position: MovePosition / MoveRotation place it at once, as does setting the
// transform directly. The velocity is kept for callers that read or clear it;
// nothing integrates it.
//
//   auto* body = player->AddComponent<engine::RigidBody>();
//   body->MovePosition(body->Position() + step);
//
// It has no document fields of its own.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class RigidBody final : public Component {
public:
    RigidBody();
    ~RigidBody() override;
    // Changes whenever a rigid body is made or destroyed anywhere, so that
    // colliders know when the body they found may have changed.
    static uint64_t BodiesVersion() { return s_bodiesVersion; }
    void OnDestroyed() override;

    Vec3 Position() const;
    Quat Rotation() const;
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    const Vec3& Velocity() const { return _velocity; }
    void SetVelocity(const Vec3& velocity) { _velocity = velocity; }

private:
    static inline uint64_t s_bodiesVersion = 1;
    Vec3 _velocity{0, 0, 0};
};

} // namespace engine
