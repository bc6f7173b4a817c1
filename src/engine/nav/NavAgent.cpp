/*
 * Keeps an object's transform and its place on the navigation mesh in step, and walks it along
 * planned corners. Sync runs before the walk and again after the frame: it refreshes the mesh,
 * compares the transform with the position last written, snaps the agent back when they differ or
 * the mesh was rebuilt, and plans a pending path. Walk then spends the frame's distance on the
 * corners and writes the result. SetDestination and Move raise a pending flag that Sync acts on,
 * so Plan has a single caller.
 */
#include "engine/nav/NavAgent.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "engine/nav/NavObstacle.hpp"

namespace engine {
namespace {

constexpr float kArriveEpsilon = 1e-4f;
constexpr float kCornerReached = 0.01f;
// A squared distance: a move of less than 0.0001 units does not count as someone else's.
constexpr float kMovedSqr = 1e-8f;

float FlatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

} // namespace

NavMesh& NavAgent::Mesh() const {
    if (!_mesh) _mesh = &GetWorld().Service<NavMesh>();
    return *_mesh;
}

// ---------------------------------------------------------------- lifecycle

// An obstacle beside the agent carves only while the agent is off (see
// NavObstacle), so switching the agent changes the mesh.
void NavAgent::MarkOwnObstacle() const {
    if (!GetComponent<NavObstacle>()) return;
    if (NavMesh* mesh = GetWorld().FindService<NavMesh>()) mesh->MarkDirty();
}

void NavAgent::OnActivate() {
    // Placement waits for the next Sync, which reads the transform as it stands then.
    _needsPlace = true;
    _onMesh = false;
    MarkOwnObstacle();
}

void NavAgent::OnDeactivate() {
    ResetPath();
    _onMesh = false;
    _needsPlace = true;
    _velocity = Vec3(0);
    MarkOwnObstacle();
}

void NavAgent::OnFrame() {
    Sync();
    Walk(GetWorld().GetTime().deltaTime);
}

void NavAgent::OnAfterFrame() {
    Sync();
}

// ---------------------------------------------------------------- placement

void NavAgent::WriteObject() {
    GetTransform().SetPosition(_location.position);
    // Read back instead of copied, so that Sync compares the transform with its own report and
    // doesn't take a rounding difference for an outside move.
    _written = GetTransform().Position();
}

void NavAgent::Place(const Vec3& position) {
    const auto loc = Mesh().Snap(position);
    if (!loc) {
        _onMesh = false;
        _needsPlace = true;
        return;
    }
    _location = *loc;
    _onMesh = true;
    _needsPlace = false;
    WriteObject();
}

void NavAgent::Sync() {
    NavMesh& mesh = Mesh();
    mesh.Refresh();
    if (!mesh.HasMesh()) {
        _onMesh = false;
        _needsPlace = true;
        _meshVersion = mesh.Version();
        return;
    }
    const Vec3 position = GetTransform().Position();
    const Vec3 offset = position - _written;
    const bool moved = glm::dot(offset, offset) > kMovedSqr;
    if (_needsPlace || !_onMesh || moved || _meshVersion != mesh.Version()) {
        Place(position);
        // The old corners start from the former place or mesh, so the path is planned anew.
        if (_hasDestination) _pathPending = true;
    }
    _meshVersion = mesh.Version();
    if (_onMesh && _hasDestination && _pathPending) Plan();
}

// ---------------------------------------------------------------- paths

void NavAgent::Plan() {
    _pathPending = false;
    const NavPath path = Mesh().PlanPath(_location, _destination);
    _status = path.status;
    _corners.clear();
    if (path.status == NavPathStatus::PathInvalid) {
        _hasPath = false;
        return;
    }
    // The first corner is the agent's own position, so it is left out. A path that isn't invalid
    // has at least that one, which begin() + 1 relies on.
    _corners.assign(path.corners.begin() + 1, path.corners.end());
    _hasPath = true;
    if (_corners.empty()) Arrive();
}

bool NavAgent::SetDestination(const Vec3& destination) {
    _destination = destination;
    _hasDestination = true;
    _pathPending = true;
    // Plans at once when the agent is on the mesh; otherwise the pending flag stays up.
    Sync();
    return _onMesh;
}

void NavAgent::SetStopped(bool stopped) {
    _isStopped = stopped;
    if (stopped) {
        _currentSpeed = 0;
        _velocity = Vec3(0);
    }
}

void NavAgent::ResetPath() {
    _hasDestination = false;
    _pathPending = false;
    _hasPath = false;
    _corners.clear();
    _currentSpeed = 0;
}

void NavAgent::Arrive() {
    _hasDestination = false;
    _pathPending = false;
    _hasPath = false;
    _corners.clear();
    _currentSpeed = 0;
}

bool NavAgent::Warp(const Vec3& position) {
    NavMesh& mesh = Mesh();
    mesh.Refresh();
    const auto loc = mesh.Snap(position);
    // Tested before the agent's state is touched, so a failed warp keeps the current path.
    if (!loc) return false;
    _location = *loc;
    _onMesh = true;
    _needsPlace = false;
    // Without this the next Sync would take the agent for one from an older mesh and place it
    // again.
    _meshVersion = mesh.Version();
    ResetPath();
    _velocity = Vec3(0);
    WriteObject();
    return true;
}

void NavAgent::Move(const Vec3& offset) {
    Sync();
    if (!_onMesh) return;
    _location = Mesh().MoveAlongSurface(_location, _location.position + offset);
    WriteObject();
    if (_hasDestination) _pathPending = true;
}

float NavAgent::RemainingDistance() const {
    if (_hasPath && !_corners.empty()) {
        float d = glm::distance(_location.position, _corners.front());
        for (size_t i = 1; i < _corners.size(); ++i)
            d += glm::distance(_corners[i - 1], _corners[i]);
        return d;
    }
    if (_hasDestination && _pathPending) return glm::distance(GetTransform().Position(), _destination);
    return 0;
}

Vec3 NavAgent::SteeringTarget() const {
    if (_hasPath && !_corners.empty()) return _corners.front();
    return _onMesh ? _location.position : GetTransform().Position();
}

// ---------------------------------------------------------------- walking

void NavAgent::Walk(float dt) {
    // dt divides the step below, so 0 and NaN are turned away here.
    if (!_onMesh || !_hasPath || _isStopped || !(dt > 0)) {
        _velocity = Vec3(0);
        return;
    }
    const float toGo = RemainingDistance() - std::max(0.0f, _stoppingDistance);
    if (toGo <= kArriveEpsilon) {
        _velocity = Vec3(0);
        Arrive();
        return;
    }
    float target = std::max(0.0f, _speed);
    if (_acceleration > 0) {
        // Braking from v takes v*v / (2a), so sqrt(2 * a * toGo) is the fastest speed that can
        // still stop in time. With acceleration 8 and speed 3.5 it starts to bind about 0.77 units
        // before the end.
        if (_autoBraking) target = std::min(target, std::sqrt(2.0f * _acceleration * toGo));
        // Speed rises gradually but drops to the target at once.
        _currentSpeed =
            _currentSpeed < target ? std::min(target, _currentSpeed + _acceleration * dt) : target;
    } else {
        _currentSpeed = target;
    }
    float budget = std::min(_currentSpeed * dt, toGo);

    const NavMesh& mesh = Mesh();
    const Vec3 start = _location.position;
    // One frame may pass several corners: with a budget of 0.5 and a corner 0.2 away, 0.3 is left
    // for the next leg.
    while (budget > 1e-6f && !_corners.empty()) {
        const Vec3 corner = _corners.front();
        const float d = glm::distance(_location.position, corner);
        const bool reachesCorner = d <= budget;
        const Vec3 goal =
            reachesCorner ? corner : _location.position + (corner - _location.position) * (budget / d);
        budget = reachesCorner ? budget - d : 0.0f;
        _location = mesh.MoveAlongSurface(_location, goal);
        // Compared without height, since MoveAlongSurface sets y from the mesh.
        if (FlatDistance(_location.position, goal) > kCornerReached) {
            // Something the path did not know of is in the way: plan again.
            _pathPending = true;
            break;
        }
        if (reachesCorner) _corners.erase(_corners.begin());
    }

    const Vec3 step = _location.position - start;
    _velocity = step / dt;
    if (_updateRotation && glm::length(Vec2(step.x, step.z)) > 1e-5f) {
        Transform& t = GetTransform();
        // The height is dropped so that the object stays upright on slopes.
        const Quat look = math::LookRotation(Vec3(step.x, 0, step.z));
        t.SetRotation(math::RotateTowards(t.Rotation(), look, std::max(0.0f, _angularSpeed) * dt));
    }
    WriteObject();
    if (_corners.empty() || RemainingDistance() - std::max(0.0f, _stoppingDistance) <= kArriveEpsilon)
        Arrive();
}

ENGINE_REGISTER_COMPONENT(NavAgent);

} // namespace engine
