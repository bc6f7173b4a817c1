#pragma once
// A small decorative animal that wanders inside an area beside a factory:
// it idles for a while, then walks straight to a random point of the area.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/math/Math.hpp"

namespace engine {
class Animator;
class Collider;
} // namespace engine

namespace game {

class FactoryAnimal : public engine::Component {
public:
    engine::Ref<engine::Collider> movementArea;
    float moveInterval = 3;
    float moveRadius = 5;
    float moveSpeed = 2;

    bool IsMoving() const { return isMoving; }
    const engine::Vec3& TargetPosition() const { return targetPosition; }

    template <class F> static void Describe(F& f) {
        f.Field("movementArea", &FactoryAnimal::movementArea)
            .Field("moveInterval", &FactoryAnimal::moveInterval)
            .Field("moveRadius", &FactoryAnimal::moveRadius)
            .Field("moveSpeed", &FactoryAnimal::moveSpeed)
            .Field("_animator", &FactoryAnimal::_animator);
    }

    void OnStart() override;
    void OnFrame() override;

private:
    void ChooseTarget();
    void Move(float dt);
    void Play(const char* state);

    float timer = 0;
    engine::Vec3 targetPosition{0, 0, 0};
    bool isMoving = false;
    engine::Ref<engine::Animator> _animator;
};

} // namespace game
