/*
 * Walks a character to a point with the navigation agent. SetMovePosition hands the agent its
 * destination and starts CheckArrive, a routine that polls the distance and on arrival stops the
 * agent, ends the walk animation and calls back. OnFrame separately turns the body toward the
 * agent's steering target and keeps its last result in _turn, so that unchanged inputs need no new
 * rotation.
 */
#include "game/world/actors/character/NPCBehaviour.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/nav/NavObstacle.hpp"
#include "game/world/actors/character/AnimationModule.hpp"
#include "game/world/actors/character/WorldRotation.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(NPCBehaviour);

void NPCBehaviour::Initialize() {
    if (auto* obstacle = GetComponent<engine::NavObstacle>()) obstacle->SetEnabled(false);
    CharacterBehaviour::Initialize();
}

void NPCBehaviour::OnFrame() {
    engine::NavAgent* agent = _navAgent.Get();
    if (!agent) return;
    engine::Transform& tr = GetTransform();
    const engine::Vec3 to = agent->SteeringTarget() - tr.Position();
    if (glm::dot(to, to) < 1e-10f) return; // no heading to turn to
    const engine::Quat from = WorldRotation(tr);
    // The share of the remaining angle covered this frame: a frame of 0.02 s gives 0.1, so the
    // turn slows as it nears the heading.
    const float t = engine::Time::DeltaTime() * 5.0f;
    using engine::math::SameBits;
    const engine::Vec3 heading = glm::normalize(to);
    const bool turned = !SameBits(heading, _turn.heading);
    if (turned) {
        _turn.heading = heading;
        _turn.look = engine::math::LookRotation(to);
    }
    const bool same = !turned && SameBits(from, _turn.from) && SameBits(t, _turn.t);
    if (!same) {
        _turn.from = from;
        _turn.t = t;
        _turn.result = engine::math::Slerp(from, _turn.look, t);
    }
    // A top-level character holding the rotation this same turn gave it last
    // would be given it again.
    const bool topLevel = !tr.GetObject()->Parent();
    if (same && topLevel && _turn.setValid && SameBits(tr.LocalRotation(), _turn.set)) return;
    tr.SetRotation(_turn.result);
    // Under a parent the same local rotation can mean another world rotation, so the early return
    // above is allowed only at the top level.
    _turn.setValid = topLevel;
    _turn.set = tr.LocalRotation();
}

void NPCBehaviour::SetMovePosition(const engine::Vec3& position, std::function<void()> onArrive) {
    if (engine::NavAgent* agent = _navAgent.Get()) {
        agent->SetStopped(false);
        agent->SetDestination(position);
    }
    GetModule<AnimationModule>()->SetBoolMovement(true);
    if (_arriveRoutine) StopRoutine(_arriveRoutine);
    _arriveRoutine = {};
    // A check compares its serial with this one, so it never clears the handle of a later move.
    const uint64_t serial = ++_moveSerial;
    engine::RoutineHandle check = StartRoutine(CheckArrive(position, std::move(onArrive), serial));
    // The check may have ended at once, and its callback may have started another move.
    if (serial == _moveSerial && GetWorld().IsRoutineRunning(check)) _arriveRoutine = check;
}

bool NPCBehaviour::IsMoving() const {
    return _arriveRoutine && GetWorld().IsRoutineRunning(_arriveRoutine);
}

engine::Routine NPCBehaviour::CheckArrive(engine::Vec3 position, std::function<void()> onArrive,
                                          uint64_t serial) {
    while (engine::math::Distance(GetTransform().Position(), position) >= ARRIVE_DISTANCE)
        co_await engine::Seconds(ARRIVE_CHECK_INTERVAL);
    // Handle, animation and agent are settled before the callback, so a move started inside it is
    // not undone here.
    if (serial == _moveSerial) _arriveRoutine = {};
    GetModule<AnimationModule>()->SetBoolMovement(false);
    if (engine::NavAgent* agent = _navAgent.Get()) agent->SetStopped(true);
    if (onArrive) onArrive();
}

} // namespace game
