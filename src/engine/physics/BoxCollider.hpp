#pragma once
// A box collider: an oriented box of `size` around `center`, turned and
// scaled with its object. Trigger zones are boxes made triggers.
//
//   auto* box = object->AddComponent<engine::BoxCollider>();
//   box->SetSize({2, 1, 2});
//   box->SetTrigger(true);
//   box->ContainsPoint(player->GetTransform().Position());
//
// Document fields: "center", "size" (default [1, 1, 1]), "isTrigger".
#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider final : public Collider {
public:
    const Vec3& Size() const { return _size; }
    void SetSize(const Vec3& size) { _size = size; }

    Shape WorldShape() const override;
    void WorldShapeAndBounds(Shape& shape, Bounds& bounds) const override;
    const Shape& KeptWorldShape(const Bounds*& bounds) const override;

    template <class F> static void Describe(F& f) {
        Collider::Describe(f);
        f.Field("size", &BoxCollider::_size);
    }

private:
    Vec3 _size{1, 1, 1};
    CachedLocalBox _box;
};

} // namespace engine
