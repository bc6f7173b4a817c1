#pragma once
// A navigation agent: keeps its object on the navigation mesh and walks it
// along a path to a destination, around obstacles.
//
//   auto* agent = npc->AddComponent<engine::NavAgent>();
//   agent->SetSpeed(2.5f);
//   agent->SetDestination({10, 0, 4});   // a point off the mesh: the nearest one
//   ... every frame the object moves by speed x scaled frame time ...
//   if (!agent->PathPending() && agent->RemainingDistance() < 0.1f) arrived;
//   agent->SetStopped(true);             // stands still, keeps the path
//   agent->Move(direction * dt * speed); // joystick steps, sliding along edges
//   agent->Warp(point);                  // jumps there (nearest mesh point)
//
// Placement. When the agent is switched on it takes its object's position
// (snapped to the nearest mesh point) at its next update. When anything else
// moves the object (the transform, a rigid body), the agent takes the new
// position onto the mesh by the end of the frame, so the object never stays
// inside an obstacle or off the ground; a path in progress is planned again
// from there. An object too far from any mesh (16 units) is left where it is
// and the agent counts as off the mesh until it comes close.
//
// Walking. Each frame the speed rises by `acceleration` per second up to
// `speed` (and, with auto braking, falls near the end), the object moves along
// the path's corners and, with `updateRotation`, turns toward where it walks
// at `angularSpeed` degrees per second. It stops `stoppingDistance` before the
// end; arriving clears the path (HasPath false, RemainingDistance about 0).
// A destination that cannot be reached gives a partial path to the nearest
// reachable point. A destination given before there is a mesh waits
// (PathPending) and is planned once the mesh exists.
//
// Document fields: "speed" (3.5), "acceleration" (8), "angularSpeed" (120),
// "stoppingDistance" (0), "updateRotation" (true), "autoBraking" (true).
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "engine/nav/NavMesh.hpp"

namespace engine {

class NavAgent final : public Component {
public:
    // ---- settings
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration) { _acceleration = acceleration; }
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }
    bool AutoBraking() const { return _autoBraking; }
    void SetAutoBraking(bool braking) { _autoBraking = braking; }

    // ---- orders
    // Plans a path to the mesh point nearest `destination`. False when the
    // agent is not on a mesh yet (the destination then waits for one).
    bool SetDestination(const Vec3& destination);
    const Vec3& Destination() const { return _destination; }
    bool IsStopped() const { return _isStopped; }
    void SetStopped(bool stopped);
    void Stop() { SetStopped(true); }
    void Resume() { SetStopped(false); }
    // Forgets the path and the destination.
    void ResetPath();
    // Puts the agent and its object at the mesh point nearest `position` and
    // forgets the path; false (nothing changes) when no mesh is near.
    bool Warp(const Vec3& position);
    // Moves by `offset` at once, sliding along the mesh's edges.
    void Move(const Vec3& offset);

    // ---- state
    bool IsOnNavMesh() const { return _onMesh; }
    bool HasPath() const { return _hasPath; }
    bool PathPending() const { return _pathPending; }
    NavPathStatus PathStatus() const { return _status; }
    // Along the path from the agent to its end; 0 without a destination.
    float RemainingDistance() const;
    // The corner the agent walks toward; its own position without a path.
    Vec3 SteeringTarget() const;
    const Vec3& Velocity() const { return _velocity; }
    // The agent's place on the mesh (its object's position once placed).
    const Vec3& NextPosition() const { return _location.position; }
    // The corners still ahead, the last one being the path's end.
    const std::vector<Vec3>& Corners() const { return _corners; }

    template <class F> static void Describe(F& f) {
        f.Field("speed", &NavAgent::_speed)
            .Field("acceleration", &NavAgent::_acceleration)
            .Field("angularSpeed", &NavAgent::_angularSpeed)
            .Field("stoppingDistance", &NavAgent::_stoppingDistance)
            .Field("updateRotation", &NavAgent::_updateRotation)
            .Field("autoBraking", &NavAgent::_autoBraking);
    }

    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    NavMesh& Mesh() const;
    void MarkOwnObstacle() const;
    // Follows the mesh and the object: re-places the agent after a rebuild,
    // after its object was moved by something else, or once switched on.
    void Sync();
    void Place(const Vec3& position);
    void Plan();
    void Walk(float dt);
    void Arrive();
    void WriteObject();

    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 120.0f;
    float _stoppingDistance = 0.0f;
    bool _updateRotation = true;
    bool _autoBraking = true;

    bool _isStopped = false;
    bool _onMesh = false;
    bool _needsPlace = true;
    bool _hasDestination = false;
    bool _pathPending = false;
    bool _hasPath = false;
    NavPathStatus _status = NavPathStatus::PathInvalid;
    Vec3 _destination{0};
    std::vector<Vec3> _corners; // ahead of the agent; the last is the path's end
    NavLocation _location;
    Vec3 _written{0}; // the object's position as the agent last left it
    int _meshVersion = -1;
    float _currentSpeed = 0;
    Vec3 _velocity{0};
    mutable NavMesh* _mesh = nullptr; // the world's, once asked for (it lives as long as the world)
};

} // namespace engine
