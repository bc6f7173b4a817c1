#include "game/world/actors/character/MovementModule.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/world/actors/character/CharacterBehaviour.hpp"
#include "game/world/actors/character/WorldRotation.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MovementModule);

engine::Quat MovementModule::LerpRotation(const engine::Quat& a, engine::Quat b, float t) {
    if (glm::dot(a, b) < 0) b = -b;
    engine::Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                   a.z + (b.z - a.z) * t);
    return glm::normalize(q);
}

void MovementModule::Initialize() {
    CharacterModuleBase::Initialize();
    _rigidbody = GetComponent<engine::RigidBody>();
}

void MovementModule::Move(const engine::Vec3& direction) {
    const float length = glm::length(direction);
    Direction = length < 0.00001f ? engine::Vec3(0) : direction / length;

    CharacterBehaviour* owner = Owner();
    const float speed = owner ? owner->Stat.Speed : 0.0f;
    const engine::Vec3 step = Direction * engine::Time::DeltaTime() * speed;
    engine::Transform& tr = GetTransform();
    // On a navigation mesh the step slides along its edges, so the character
    // never walks into a building; elsewhere the body moves freely.
    engine::NavAgent* agent = owner ? owner->GetNavAgent() : nullptr;
    if (agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh())
        agent->Move(step);
    else if (auto* body = _rigidbody.Get())
        body->MovePosition(body->Position() + step);
    else
        tr.SetPosition(tr.Position() + step);

    // A zero direction has no heading to turn to.
    if (Direction != engine::Vec3(0)) {
        // Walking on the same heading turns the same way from the same
        // rotation: the turn worked out last is kept for those inputs.
        const engine::Quat from = WorldRotation(tr);
        using engine::math::SameBits;
        if (!_turn.valid || !SameBits(Direction, _turn.direction) || !SameBits(from, _turn.from))
            _turn = {true, Direction, from, LerpRotation(from, engine::math::LookRotation(Direction), 0.2f)};
        tr.SetRotation(_turn.result);
    }

    if (auto* body = _rigidbody.Get()) body->SetVelocity(engine::Vec3(0));
}

} // namespace game
