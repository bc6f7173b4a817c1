#pragma once
// A transform's placement reset in one call: local position, local rotation
// and local scale (one unless given), the position in world space for
// ResetWorldSpace.
#include "engine/core/Transform.hpp"

namespace game {

class TransformExtension {
public:
    static void Reset(engine::Transform& t) { Apply(t, engine::Vec3(0), engine::math::Identity(), 1.0f); }
    static void Reset(engine::Transform& t, const engine::Vec3& position) {
        Apply(t, position, engine::math::Identity(), 1.0f);
    }
    static void ResetWorldSpace(engine::Transform& t, const engine::Vec3& position) {
        t.SetPosition(position);
        t.SetLocalRotation(engine::math::Identity());
        t.SetLocalScale(engine::Vec3(1));
    }
    static void Reset(engine::Transform& t, const engine::Quat& rotation) {
        Apply(t, engine::Vec3(0), rotation, 1.0f);
    }
    static void Reset(engine::Transform& t, float scale) {
        Apply(t, engine::Vec3(0), engine::math::Identity(), scale);
    }
    static void Reset(engine::Transform& t, const engine::Vec3& position, const engine::Quat& rotation) {
        Apply(t, position, rotation, 1.0f);
    }

private:
    static void Apply(engine::Transform& t, const engine::Vec3& position, const engine::Quat& rotation,
                      float scale) {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        t.SetLocalScale(engine::Vec3(scale));
    }
};

} // namespace game
