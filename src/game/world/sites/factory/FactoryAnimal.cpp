/*
 * Alternates an animal between idling and walking. OnFrame counts the timer down, asks
 * ChooseTarget for a point once it runs out, and calls Move on each frame until the target is
 * reached. Only ChooseTarget sets isMoving and only Move clears it.
 */
#include "game/world/sites/factory/FactoryAnimal.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(FactoryAnimal);

void FactoryAnimal::Play(const char* state) {
    if (engine::Animator* anim = _animator.Get()) anim->Play(state);
}

void FactoryAnimal::OnStart() {
    timer = moveInterval * engine::Random::Range(2.0f, 4.0f);
    targetPosition = GetTransform().Position();
    GetTransform().SetRotation(engine::math::Euler(0, engine::Random::Range(0.0f, 360.0f), 0));
    Play("Idle_A");
}

void FactoryAnimal::OnFrame() {
    const float dt = engine::Time::DeltaTime();
    // Also runs down during a walk, so after a long one the animal may set off again on the next
    // frame.
    timer -= dt;
    if (!isMoving) {
        if (timer > 0) return;
        ChooseTarget();
        // Reset even when no target was found, so the next attempt waits a full idle time: 6 to 12
        // s with the default interval of 3.
        timer = moveInterval * engine::Random::Range(2.0f, 4.0f);
        if (!isMoving) return;
    }
    Move(dt);
}

void FactoryAnimal::ChooseTarget() {
    engine::Collider* area = movementArea.Get();
    if (!area) return;
    const engine::Bounds box = area->GetBounds();
    const engine::Vec3 here = GetTransform().Position();
    // The box can be larger than the area's shape, so points outside it, or within 1 unit of the
    // animal, are redrawn, up to ten times.
    for (int i = 0; i < 10; ++i) {
        const engine::Vec3 lo = box.Min(), hi = box.Max();
        const engine::Vec3 point(engine::Random::Range(lo.x, hi.x), box.center.y,
                                 engine::Random::Range(lo.z, hi.z));
        if (!area->ContainsPoint(point) || glm::length(point - here) <= 1.0f) continue;
        targetPosition = engine::Vec3(point.x, here.y, point.z);
        isMoving = true;
        Play("Walk");
        return;
    }
}

void FactoryAnimal::Move(float dt) {
    engine::Transform& t = GetTransform();
    const engine::Vec3 here = t.Position();
    engine::Vec3 to = targetPosition - here;
    to.y = 0;
    const float distance = glm::length(to);
    // Keeps the divisions by distance below away from zero.
    if (distance > 1e-4f) {
        const engine::Quat look = engine::math::LookRotation(to / distance);
        t.SetRotation(engine::math::Slerp(t.Rotation(), look, std::min(1.0f, 5 * dt)));
        // Capped at the remaining distance, so a long frame cannot carry the animal past its
        // target.
        const float step = std::min(distance, moveSpeed * dt);
        t.SetPosition(here + to / distance * step);
    }
    if (glm::length(targetPosition - t.Position()) <= 0.1f) {
        isMoving = false;
        Play("Idle_A");
    }
}

} // namespace game
