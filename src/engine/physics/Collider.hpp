#pragma once
// Base of the box, sphere and capsule colliders. A collider takes part in
// contacts while it is enabled on an active object; its shape follows the
// object's transform (centre local to the object, sizes scaled by it) and may
// be changed at any time: the next contact pass reads it afresh.
//
//   auto* zone = object->AddComponent<engine::BoxCollider>();
//   zone->SetSize({2, 1, 2});
//   zone->SetTrigger(true);              // contacts need at least one trigger
//   ... components on the object then receive OnContactEnter/OnContactExit.
//
// Document fields: "center" [x, y, z] and "isTrigger"; "enabled" is the
// component flag. The tag to filter contacts by is the object's
// (GetObject()->CompareTag("Player")).
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/Shapes.hpp"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger) { _isTrigger = trigger; }
    const Vec3& Center() const { return _center; }
    void SetCenter(const Vec3& center) { _center = center; }

    // The collider's shape in world space, from the object's current pose.
    virtual Shape WorldShape() const = 0;
    // The world shape and its bounds together (colliders that keep their
    // shape keep the bounds too).
    virtual void WorldShapeAndBounds(Shape& shape, Bounds& bounds) const {
        shape = WorldShape();
        bounds = shape.GetBounds();
    }
    // The world shape and its bounds as WorldShape would give them now, kept
    // by the collider until its object's pose or its own settings change: the
    // contact pass reads them every fixed step, and most colliders stand still.
    virtual const Shape& KeptWorldShape(const Bounds*& bounds) const = 0;
    Bounds GetBounds() const { return WorldShape().GetBounds(); }
    bool ContainsPoint(const Vec3& worldPoint) const { return WorldShape().Contains(worldPoint); }
    Vec3 ClosestPoint(const Vec3& worldPoint) const { return WorldShape().ClosestPoint(worldPoint); }
    bool Overlaps(const Collider& other) const { return engine::Overlaps(WorldShape(), other.WorldShape()); }

    // The enabled rigid body on this object or the nearest ancestor that has
    // one; nothing when there is none (or the nearest one is switched off).
    RigidBody* AttachedBody() const {
        if (_bodyLineage != GetObject()->Lineage() || _bodiesVersion != RigidBody::BodiesVersion())
            FindBody();
        Component* body = _body.Get();
        return body && body->IsActiveAndEnabled() ? static_cast<RigidBody*>(body) : nullptr;
    }
    // Creation order, unique per process; contacts are dispatched in it.
    uint64_t Serial() const { return _serial; }
    // True while the collider takes part in contacts.
    bool IsRegistered() const { return _physics != nullptr; }

    template <class F> static void Describe(F& f) {
        f.Field("center", &Collider::_center).Field("isTrigger", &Collider::_isTrigger);
    }

    void OnActivate() override;
    void OnDeactivate() override;

protected:
    Collider();
    // Centre of the collider in world space.
    Vec3 WorldCenter() const;

private:
    friend class PhysicsWorld;
    // Finds the nearest rigid body up the parent chain again.
    void FindBody() const;
    Vec3 _center{0, 0, 0};
    bool _isTrigger = false;
    uint64_t _serial;
    PhysicsWorld* _physics = nullptr; // set while registered
    int _slot = -1;                   // index in the physics world's list
    // The nearest rigid body up the parent chain, found again only when the
    // object's parent chain or the set of bodies has changed since.
    mutable Ref<Component> _body;
    mutable uint64_t _bodyLineage = 0;
    mutable uint64_t _bodiesVersion = 0;
};

} // namespace engine
