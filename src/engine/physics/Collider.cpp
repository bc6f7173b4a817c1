/*
 * Ties a collider to its physics world as it is switched on, off or freed, and finds the rigid
 * body above it in the hierarchy.
 */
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

void Collider::FindBody() const {
    // Both stamps are stored even when no body turns up, so AttachedBody does not repeat a
    // fruitless search until one of them changes.
    _bodyLineage = GetObject()->Lineage();
    _bodiesVersion = RigidBody::BodiesVersion();
    _body = nullptr;
    for (const Object* o = GetObject(); o; o = o->Parent())
        if (auto* body = o->GetComponent<RigidBody>()) {
            _body = body;
            break;
        }
}

} // namespace engine
