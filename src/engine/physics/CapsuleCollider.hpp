#pragma once
// A capsule collider: a cylinder with round ends, `height` long from end to
// end along its local `direction` axis, of `radius` around it. The radius may
// change at run time (a character's reach); a height below twice the radius
// makes a sphere.
//
//   auto* reach = child->AddComponent<engine::CapsuleCollider>();
//   reach->SetRadius(1.5f);
//
// Document fields: "center", "radius" (default 0.5), "height" (default 2),
// "direction" ("X", "Y" or "Z"; default "Y"), "isTrigger".
#include "engine/physics/Collider.hpp"
#include "engine/physics/KeptShape.hpp"
#include "engine/text/EnumNames.hpp"

namespace engine {

enum class CapsuleDirection : int { X = 0, Y = 1, Z = 2 };
ENGINE_ENUM_NAMES(CapsuleDirection, X, Y, Z)

class CapsuleCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    float Height() const { return _height; }
    void SetHeight(float height) { _height = height; }
    CapsuleDirection Direction() const { return _direction; }
    void SetDirection(CapsuleDirection direction) { _direction = direction; }

    Shape WorldShape() const override;
    const Shape& KeptWorldShape(const Bounds*& bounds) const override;

    template <class F> static void Describe(F& f) {
        Collider::Describe(f);
        f.Field("radius", &CapsuleCollider::_radius)
            .Field("height", &CapsuleCollider::_height)
            .Field("direction", &CapsuleCollider::_direction);
    }

private:
    // From the centre, the radius, the height and the direction.
    mutable KeptShape<Vec3, float, float, CapsuleDirection> _kept;
    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleDirection _direction = CapsuleDirection::Y;
};

} // namespace engine
