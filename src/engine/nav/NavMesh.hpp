#pragma once
// The navigation mesh of the loaded scene, reached with
// world.Service<NavMesh>(). It is built from the walkable ground (NavSurface:
// boxes whose top face is walked on) with the obstacle boxes (NavObstacle)
// cut out and the edges kept one agent radius clear, so that an agent's
// centre on the mesh keeps its body out of every obstacle.
//
// When it is built:
//   - when a scene has been entered (all its objects built and awake);
//   - on demand: Build(), or any query or agent after something changed. A
//     surface or obstacle switched on or off, or one whose box moved or
//     changed size, makes the mesh stale; the next query (agents query every
//     frame) rebuilds it. While the floor stays as it was, a rebuild reuses
//     the sampled floor and only cuts the obstacles again (a few
//     milliseconds for a 60 x 60 area), so switching a building's obstacle
//     simply rebuilds; keep carving obstacles still (moving one rebuilds
//     every frame it moves).
// Every build gives a new Version(); agents re-place themselves and re-plan
// their path when it changes.
//
//   auto& nav = world.Service<NavMesh>();
//   nav.Build();
//   if (auto p = nav.SamplePosition(point, 2.0f)) ...
//   NavPath path = nav.CalculatePath(from, to);
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/math/Math.hpp"
#include "engine/physics/Shapes.hpp"
#include "engine/text/EnumNames.hpp"

namespace engine {

class NavSurface;
class NavObstacle;

// How the mesh is cut from the boxes. Distances in world units, the slope in
// degrees. One radius serves every agent.
struct NavBuildSettings {
    float cellSize = 0.25f;   // horizontal sampling
    float cellHeight = 0.1f;  // vertical sampling
    float agentRadius = 0.5f; // clearance kept from edges and obstacles
    float agentHeight = 2.0f; // headroom an agent needs
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    bool operator==(const NavBuildSettings&) const = default;
};

enum class NavPathStatus : int { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };
ENGINE_ENUM_NAMES(NavPathStatus, PathComplete, PathPartial, PathInvalid)

// A path as corner points from its start to its end; Partial when the goal
// cannot be reached and the path ends at the nearest reachable point.
struct NavPath {
    NavPathStatus status = NavPathStatus::PathInvalid;
    std::vector<Vec3> corners;
    float Length() const;
};

// A point on the mesh and the mesh polygon under it.
struct NavLocation {
    uint64_t poly = 0;
    Vec3 position{0};
};

class NavMesh final : public WorldService {
public:
    explicit NavMesh(World& world);
    ServicePriority Priority() const override { return ServicePriority::Navigation; }
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    void OnSceneEntered(const std::string& sceneName) override;

    const NavBuildSettings& Settings() const { return _settings; }
    void SetSettings(const NavBuildSettings& settings);

    // Builds now from the surfaces and obstacles switched on. False when there
    // is nothing to walk on or the build failed (logged); the mesh is empty then.
    bool Build();
    // Rebuilds when something changed since the last build. Boxes are compared
    // once per frame; switching a surface or obstacle is seen at once.
    void Refresh() {
        // Every agent asks twice a frame; after the first, nothing is left to do.
        if (_dirty || _checkedFrame != _world.FrameCount()) RefreshNow();
    }
    void MarkDirty() { _dirty = true; }
    // A mesh is kept only once its path query is set up.
    bool HasMesh() const { return static_cast<bool>(_detour); }
    // Changes with every build.
    int Version() const { return _version; }
    int BuildCount() const { return _buildCount; }
    size_t PolygonCount() const;
    Bounds MeshBounds() const { return _meshBounds; }

    // ---- queries (each refreshes first)
    // The nearest point on the mesh within `maxDistance` (horizontally and
    // vertically) of `point`, or nothing.
    std::optional<Vec3> SamplePosition(const Vec3& point, float maxDistance);
    // The nearest point anywhere on the mesh, or nothing when there is no mesh.
    std::optional<Vec3> ClosestPoint(const Vec3& point);
    // The path from the mesh point nearest `from` to the one nearest `to`.
    NavPath CalculatePath(const Vec3& from, const Vec3& to);

    // ---- for agents (no refresh; callers refresh once)
    std::optional<NavLocation> FindNearest(const Vec3& point, const Vec3& halfExtents) const;
    // Nearest within a close search first, then a wider one (for objects put
    // inside an obstacle or a little off the ground).
    std::optional<NavLocation> Snap(const Vec3& point) const;
    std::optional<NavLocation> FindNearestAnywhere(const Vec3& point) const;
    // Slides from `from` toward `to` along the mesh, never leaving it.
    NavLocation MoveAlongSurface(const NavLocation& from, const Vec3& to) const;
    NavPath PlanPath(const NavLocation& from, const Vec3& to) const;
    bool IsValid(uint64_t poly) const;

private:
    friend class NavSurface;
    friend class NavObstacle;
    struct Detour;
    struct Ground;
    struct Snapshot {
        Shape box;
        bool carving = true;
        // The revision of the component's kept box last found the same as
        // `box`: while it stays, the box need not be compared again.
        mutable uint64_t sameAt = 0;
        // For a surface: the axis pointing up when its top face is level
        // (else -1), and the height of that face.
        int up = -1;
        float top = 0;
    };

    void AddSurface(NavSurface* s);
    void RemoveSurface(NavSurface* s);
    void AddObstacle(NavObstacle* o);
    void RemoveObstacle(NavObstacle* o);
    void RefreshNow();
    bool BoxesChanged() const;
    std::unique_ptr<Ground> SampleGround() const;
    float Height(uint64_t poly, const Vec3& p) const;
    // A hash of everything a build reads; names the baked mesh of those inputs.
    uint64_t InputKey() const;
    // The mesh baked for these inputs (shipped or kept from an earlier build), if any.
    // A baked mesh of this state, from the data or the save folder's cache. A
    // damaged one in the data stops the boot (DocumentError naming the file);
    // a damaged cache is removed and the mesh built again.
    bool LoadBaked(uint64_t key);
    // Every mesh shipped with the data is whole and fit to read (DocumentError otherwise).
    void CheckShippedMeshes() const;
    void StoreBaked(uint64_t key, const unsigned char* data, int size) const;

    World& _world;
    NavBuildSettings _settings;
    bool _shippedChecked = false;
    std::vector<NavSurface*> _surfaces;
    std::vector<NavObstacle*> _obstacles;
    std::vector<Snapshot> _builtSurfaces;
    std::vector<Snapshot> _builtObstacles;
    std::unique_ptr<Detour> _detour;
    std::unique_ptr<Ground> _ground; // the floor sampled before obstacles, kept while the floor stays
    Bounds _meshBounds;
    bool _dirty = true;
    int64_t _checkedFrame = -1;
    int _version = 0;
    // The last ClosestPoint query, kept for the mesh version it was asked of.
    struct ClosestQuery {
        int version = -1;
        Vec3 point{0};
        std::optional<Vec3> result;
    };
    ClosestQuery _closest;
    int _buildCount = 0;
};

} // namespace engine
