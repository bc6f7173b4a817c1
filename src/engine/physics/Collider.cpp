#include "engine/physics/Collider.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"

namespace engine {
namespace {
uint64_t g_nextSerial = 1;
}

Collider::Collider() : _serial(g_nextSerial++) {}

Collider::~Collider() {
    if (_physics) _physics->Forget(this);
}

void Collider::OnActivate() {
    GetWorld().Service<PhysicsWorld>().Add(this);
}

void Collider::OnDeactivate() {
    if (_physics) _physics->Remove(this);
}

Vec3 Collider::WorldCenter() const {
    return GetTransform().TransformPoint(_center);
}

RigidBody* Collider::AttachedBody() const {
    const uint64_t lineage = GetObject()->Lineage();
    const uint64_t bodies = RigidBody::BodiesVersion();
    if (_bodyLineage != lineage || _bodiesVersion != bodies) {
        _bodyLineage = lineage;
        _bodiesVersion = bodies;
        _body = nullptr;
        for (const Object* o = GetObject(); o; o = o->Parent())
            if (auto* body = o->GetComponent<RigidBody>()) {
                _body = body;
                break;
            }
    }
    auto* body = static_cast<RigidBody*>(_body.Get());
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

} // namespace engine
