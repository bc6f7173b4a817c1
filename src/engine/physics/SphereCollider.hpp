#pragma once
// A sphere collider of `radius` around `center`; the radius scales with the
// largest axis of the object's scale.
//
//   auto* s = object->AddComponent<engine::SphereCollider>();
//   s->SetRadius(1.5f);
//
// Document fields: "center", "radius" (default 0.5), "isTrigger".
#include "engine/physics/Collider.hpp"
#include "engine/physics/KeptShape.hpp"

namespace engine {

class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }

    Shape WorldShape() const override;
    const Shape& KeptWorldShape(const Bounds*& bounds) const override;

    template <class F> static void Describe(F& f) {
        Collider::Describe(f);
        f.Field("radius", &SphereCollider::_radius);
    }

private:
    mutable KeptShape<Vec3, float> _kept; // from the centre and the radius
    float _radius = 0.5f;
};

} // namespace engine
