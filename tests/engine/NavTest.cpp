// The navigation mesh and agents: building from surfaces and obstacles,
// walking around obstacles, placement, warps and joystick moves.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavObstacle.hpp"
#include "engine/nav/NavSurface.hpp"
#include "engine/physics/RigidBody.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {

// Sixty steps make one second, so a limit of 600 frames is ten seconds, or 40 units of walking at
// speed 4.
constexpr float kFrame = 1.0f / 60.0f;

// A 30 x 30 floor whose top is at y = 0 and a 4 x 4 building in its middle.
class NavTest : public ::testing::Test {
protected:
    // The ground object stays at the origin, so a surface centred at -0.5 and 1 thick has its top
    // at 0. The building is 3 high and centred at 1.5, so it stands on that top, and its footprint
    // runs from -2 to 2 in x and z.
    void SetUp() override {
        Object* ground = world.CreateObject("Ground");
        auto* surface = ground->AddComponent<NavSurface>();
        surface->SetCenter({0, -0.5f, 0});
        surface->SetSize({30, 1, 30});
        building = world.CreateObject("Building");
        building->GetTransform().SetPosition({0, 1.5f, 0});
        building->AddComponent<NavObstacle>()->SetSize({4, 3, 4});
    }
    // An acceleration of 999 allows a gain of about 16 units per second in one frame, more than
    // the speeds used here (4 and 8). The tests can therefore expect distance to equal speed times
    // time, with no run-up to allow for.
    NavAgent* Agent(const Vec3& position, float speed = 4.0f) {
        Object* o = world.CreateObject("Walker");
        o->GetTransform().SetPosition(position);
        auto* agent = o->AddComponent<NavAgent>();
        agent->SetSpeed(speed);
        agent->SetAcceleration(999);
        return agent;
    }
    // Steps until the agent has arrived (or `maxFrames`), calling `each` every frame.
    int WalkUntilArrived(NavAgent* agent, int maxFrames, const std::function<void(const Vec3&)>& each = {}) {
        // Counting starts at 1 because the check follows the step, so the result is the number of
        // frames stepped. A pending path counts as not arrived, or an agent still waiting for its
        // path would end the walk at once.
        for (int i = 1; i <= maxFrames; ++i) {
            world.Step(kFrame);
            if (each) each(agent->GetTransform().Position());
            if (!agent->HasPath() && !agent->PathPending()) return i;
        }
        // Arrival in the very last frame returns this value too, so a caller that must tell
        // arrival from running out of time expects a result below `maxFrames` or checks HasPath()
        // afterwards.
        return maxFrames;
    }
    // Distance from the building's footprint, seen from above.
    static float Gap(const Vec3& p) {
        // Folds the point into one quadrant and clamps each axis at 0. For (5, 0, -6) this gives
        // (5, 6) - (2, 2) = (3, 4), a gap of 5. Points over the footprint give 0, and height does
        // not count. It holds only while the building is 4 x 4 at the origin.
        return glm::length(glm::max(Vec2(std::abs(p.x), std::abs(p.z)) - Vec2(2.0f), Vec2(0.0f)));
    }
    // Agents keep half a unit from obstacles, less up to a cell where the
    // mesh's outline is simplified.
    static constexpr float kMinGap = 0.2f;
    // Half a unit plus a little slack, used to show that an agent hugs the building and does not
    // swing wide.
    static constexpr float kMaxGap = 0.55f;
    NavMesh& Mesh() { return world.Service<NavMesh>(); }

    // A new fixture is made for every test, so each one starts with its own world, mesh and
    // building count.
    World world;
    Object* building = nullptr;
};

} // namespace

TEST_F(NavTest, AgentWalksAroundTheBuildingAndArrives) {
    NavAgent* agent = Agent({-8, 0, 0});
    agent->SetUpdateRotation(true);
    agent->SetAngularSpeed(720);
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::PathComplete);
    // Read before the first step, so it is the whole planned length. Passing two corners about
    // half a unit clear of the building gives roughly 6 + 5 + 6 = 17, against 16 for the straight
    // line.
    const float planned = agent->RemainingDistance();
    EXPECT_GT(planned, 16.5f); // the straight line would cross the building
    // Start and end both lie on z = 0, so a first corner off that line shows the detour. Either
    // side of the building will do.
    EXPECT_NE(agent->SteeringTarget().z, 0.0f);

    Vec3 last = agent->GetTransform().Position();
    float walked = 0;
    // Larger than any gap possible on this floor (about 18.4 at its corners), so the first frame
    // replaces it.
    float closest = 100;
    const int frames = WalkUntilArrived(agent, 600, [&](const Vec3& p) {
        walked += glm::distance(p, last);
        last = p;
        closest = std::min(closest, Gap(p));
        EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    });
    EXPECT_GE(closest, kMinGap);
    EXPECT_LE(closest, kMaxGap); // it went close around, not a long way off
    // About 17 units at 4 per second take some 256 frames; a result of 600 would mean it never
    // arrived.
    EXPECT_LT(frames, 600);
    // The walked length adds up straight pieces between frames, which can cut slightly across a
    // corner, hence the tolerance.
    EXPECT_NEAR(walked, planned, 0.05f);
    // 4 units per second of frame time.
    EXPECT_NEAR(frames * kFrame * 4.0f, walked, 4.0f * kFrame + 0.01f);
    const Vec3 end = agent->GetTransform().Position();
    EXPECT_LT(glm::distance(end, Vec3(8, 0, 0)), 0.01f);
    EXPECT_LT(agent->RemainingDistance(), 0.01f);
    EXPECT_FALSE(agent->HasPath());
    // It faces the way it walked last (toward +x, slightly off the corner).
    EXPECT_GT(agent->GetTransform().Forward().x, 0.7f);
}

// The line z = 10 passes well clear of the building, so progress shows in x alone. Thirty frames
// are half a second, doubled to one by the scale: 4 units, from -8 to -4.
TEST_F(NavTest, ScaledFrameTimeDrivesTheWalkAndStoppingHoldsIt) {
    NavAgent* agent = Agent({-8, 0, 10});
    ASSERT_TRUE(agent->SetDestination({8, 0, 10}));
    // The scale is set through Time and not on the fixture's world, so it is put back to 1 below.
    // Only EXPECT checks lie in between, and they carry on after a failure, so that reset is
    // always reached.
    Time::SetTimeScale(2.0f);
    for (int i = 0; i < 30; ++i)
        world.Step(kFrame); // half a second, scaled to one
    EXPECT_NEAR(agent->GetTransform().Position().x, -4.0f, 0.01f);
    // Stopping must keep the path while velocity drops to zero, so that the walk can go on later
    // without a new SetDestination.
    agent->SetStopped(true);
    for (int i = 0; i < 30; ++i)
        world.Step(kFrame);
    EXPECT_NEAR(agent->GetTransform().Position().x, -4.0f, 0.01f);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->Velocity(), Vec3(0));
    agent->SetStopped(false);
    Time::SetTimeScale(1.0f);
    world.Step(kFrame);
    // One unscaled frame adds 4 / 60, about 0.067 units, so the walk resumes at full speed from
    // where it was held.
    EXPECT_NEAR(agent->GetTransform().Position().x, -4.0f + 4.0f * kFrame, 0.01f);
}

TEST_F(NavTest, DestinationsOffTheMeshOrOutOfReachEndAtTheNearestPoint) {
    // An island floor to the east that no path reaches.
    Object* island = world.CreateObject("Island");
    auto* s = island->AddComponent<NavSurface>();
    // The island spans x from 27 to 33 and the floor ends at 15, which leaves 12 units with
    // nothing to walk on.
    s->SetCenter({30, -0.5f, 0});
    s->SetSize({6, 1, 6});
    // The status tells two situations apart. A destination off the mesh is replaced by the nearest
    // point on it, and reaching that point counts as complete. The island has mesh of its own, so
    // the destination stays there and the path can only be partial.
    struct Case {
        const char* name;
        Vec3 destination;
        Vec3 expectedEnd;
        float zTolerance;
        NavPathStatus status;
    };
    // The floor ends at x = 15; agents keep about half a unit clear of edges.
    // Out of reach, the path ends on the floor's east edge, somewhere across
    // from the island.
    const std::vector<Case> cases = {
        {"beyond the floor's edge", {20, 0, 5}, {14.5f, 0, 5}, 0.15f, NavPathStatus::PathComplete},
        {"inside the building", {1.5f, 1, 0.2f}, {2.375f, 0, 0.2f}, 0.15f, NavPathStatus::PathComplete},
        {"on the island", {30, 0, 0}, {14.5f, 0, 0}, 3.0f, NavPathStatus::PathPartial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavAgent* agent = Agent({8, 0, 0}, 8.0f);
        world.Step(kFrame);
        // Accepted in all three cases, even for the island: a partial path is still a path to
        // walk.
        ASSERT_TRUE(agent->SetDestination(c.destination));
        EXPECT_EQ(agent->PathStatus(), c.status);
        // The frame count is not needed, since the HasPath() check below fails if the agent ran
        // out of time.
        WalkUntilArrived(agent, 600);
        const Vec3 end = agent->GetTransform().Position();
        EXPECT_NEAR(end.x, c.expectedEnd.x, 0.15f);
        EXPECT_NEAR(end.y, 0.0f, 1e-4f);
        EXPECT_NEAR(end.z, c.expectedEnd.z, c.zTolerance);
        EXPECT_FALSE(agent->HasPath());
        // The cases share the fixture's world, so each walker is removed before the next one
        // starts from the same spot.
        world.Destroy(agent->GetObject());
    }
}

TEST_F(NavTest, ObstaclesThatStopBlockingOpenTheWay) {
    struct Case {
        const char* name;
        std::function<void(Object*)> change;
    };
    // Each change must clear the line z = 0 between the two query points. Moving the building to z
    // = 12 puts its footprint at 10 to 14, far from that line.
    const std::vector<Case> cases = {
        {"obstacle switched off", [](Object* b) { b->GetComponent<NavObstacle>()->SetEnabled(false); }},
        {"building hidden", [](Object* b) { b->SetActive(false); }},
        {"building destroyed", [](Object* b) { b->GetWorld().Destroy(b); }},
        {"building moved away",
         [](Object* b) {
             b->GetTransform().SetPosition({0, 1.5f, 12});
         }},
        {"carving turned off", [](Object* b) { b->GetComponent<NavObstacle>()->SetCarving(false); }},
        {"building moved after a frame standing still",
         [](Object* b) {
             // The building is first seen standing still and only then moved. As exactly one more
             // build is allowed below, this unchanged frame must not cause one.
             b->GetWorld().Step(kFrame);
             b->GetTransform().SetPosition({0, 1.5f, 12});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The changes disable, move or destroy the building, so each case gets a world of its own.
        World w;
        Object* ground = w.CreateObject("Ground");
        ground->AddComponent<NavSurface>()->SetSize({30, 1, 30});
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        Object* b = w.CreateObject("Building");
        b->AddComponent<NavObstacle>()->SetSize({4, 3, 4});
        NavMesh& mesh = w.Service<NavMesh>();
        // Asked before this world has stepped, so the query cannot rely on a frame having prepared
        // the mesh.
        EXPECT_GT(mesh.CalculatePath({-8, 0, 0}, {8, 0, 0}).Length(), 16.5f);
        // Read after the first query, so the initial build is already counted.
        const int builds = mesh.BuildCount();
        c.change(b);
        w.Step(kFrame);
        const NavPath path = mesh.CalculatePath({-8, 0, 0}, {8, 0, 0});
        // Two corners are just the start and the end, so the way is straight and 16 long.
        EXPECT_EQ(path.corners.size(), 2u);
        EXPECT_NEAR(path.Length(), 16.0f, 0.01f);
        // The step and the query after it together may rebuild only once.
        EXPECT_EQ(mesh.BuildCount(), builds + 1);
    }
}

TEST_F(NavTest, AnAgentsOwnObstacleNeitherBlocksItNorRebuildsAsItWalks) {
    NavAgent* agent = Agent({-8, 0, 8});
    auto* own = agent->GetObject()->AddComponent<NavObstacle>();
    own->SetSize({1, 2, 1});
    ASSERT_TRUE(agent->SetDestination({8, 0, 8}));
    // Taken once the path is planned, so the count covers the build that planning needed. The
    // obstacle then moves with the agent every frame, and the count must not grow.
    const int builds = Mesh().BuildCount();
    EXPECT_NEAR(agent->RemainingDistance(), 16.0f, 0.01f);
    WalkUntilArrived(agent, 600);
    EXPECT_LT(glm::distance(agent->GetTransform().Position(), Vec3(8, 0, 8)), 0.01f);
    EXPECT_EQ(Mesh().BuildCount(), builds);
    // Without its agent the same obstacle cuts the mesh where it stands.
    agent->SetEnabled(false);
    // The obstacle now stands at (8, 0, 8), midway between these points. The straight way is 4;
    // passing a 1 x 1 block with clearance takes more than 4.5. No step comes in between, so the
    // query itself has to notice that the agent was switched off.
    EXPECT_GT(Mesh().CalculatePath({6, 0, 8}, {10, 0, 8}).Length(), 4.5f);
}

TEST_F(NavTest, WarpAndSwitchingOnPlaceTheAgentOnTheMesh) {
    NavAgent* agent = Agent({-8, 0, 0});
    world.Step(kFrame);
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));

    // Warp: straight there, the path forgotten.
    EXPECT_TRUE(agent->Warp({5, 0, -6}));
    // Compared exactly: a point that is already on the mesh must not be shifted.
    EXPECT_EQ(agent->GetTransform().Position(), Vec3(5, 0, -6));
    EXPECT_FALSE(agent->HasPath());
    // Into the building: the nearest point outside it.
    EXPECT_TRUE(agent->Warp({1.5f, 0, 0.2f}));
    const Vec3 outside = agent->GetTransform().Position();
    // The point lies 0.5 from the east wall and 1.8 or more from the others, so the nearest way
    // out is east, with z nearly kept.
    EXPECT_GT(outside.x, 2.0f);
    EXPECT_NEAR(outside.z, 0.2f, 0.05f);
    EXPECT_GE(Gap(outside), kMinGap);
    EXPECT_LE(Gap(outside), kMaxGap);
    // Nowhere near a mesh: refused, nothing changes.
    EXPECT_FALSE(agent->Warp({100, 0, 100}));
    EXPECT_EQ(agent->GetTransform().Position(), outside);

    // Switched off, moved, switched on: it starts from the new place.
    agent->SetEnabled(false);
    agent->GetTransform().SetPosition({-6, 0, 9});
    // A step with the agent switched off shows that it does not pull its object back.
    world.Step(kFrame);
    EXPECT_EQ(agent->GetTransform().Position(), Vec3(-6, 0, 9));
    agent->SetEnabled(true);
    world.Step(kFrame);
    EXPECT_EQ(agent->GetTransform().Position(), Vec3(-6, 0, 9));
    // The agent's own position must agree with the transform, or its next move would start from
    // the old place.
    EXPECT_EQ(agent->NextPosition(), Vec3(-6, 0, 9));
    ASSERT_TRUE(agent->SetDestination({-6, 0, 5}));
    WalkUntilArrived(agent, 300);
    EXPECT_LT(glm::distance(agent->GetTransform().Position(), Vec3(-6, 0, 5)), 0.01f);
}

TEST_F(NavTest, MovesByHandStayOnTheMesh) {
    // Pushed against the building's west wall while sliding north: the agent
    // stays clear of the wall and still makes its way north.
    struct Case {
        const char* name;
        std::function<void(NavAgent*, const Vec3&)> push;
    };
    // Three ways to apply the same small step, each of which must be held to the mesh.
    const std::vector<Case> cases = {
        {"agent Move", [](NavAgent* a, const Vec3& step) { a->Move(step); }},
        {"rigid body",
         [](NavAgent* a, const Vec3& step) {
             auto* body = a->GetComponent<RigidBody>();
             body->MovePosition(body->Position() + step);
         }},
        {"transform", [](NavAgent* a, const Vec3& step) { a->GetTransform().Translate(step); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavAgent* agent = Agent({-5, 0, -1});
        // Added in every case, so the agent and transform moves are also tried with a body on the
        // object.
        agent->GetObject()->AddComponent<RigidBody>();
        world.Step(kFrame);
        float closest = 100;
        for (int i = 0; i < 120; ++i) {
            // 120 frames are two seconds: 8 units east and 2 north. Unhindered, the agent would go
            // from x = -5 to 3, through the building. The wall holds x near -2.5 while z still
            // goes from -1 to 1.
            c.push(agent, Vec3(4, 0, 1) * kFrame);
            world.Step(kFrame);
            closest = std::min(closest, Gap(agent->GetTransform().Position()));
        }
        const Vec3 p = agent->GetTransform().Position();
        EXPECT_GE(closest, kMinGap);
        EXPECT_LE(Gap(p), kMaxGap);
        // Gap ignores the sign of x, so this check is what shows that the agent is still on the
        // west side.
        EXPECT_LT(p.x, -2.0f);
        EXPECT_NEAR(p.z, 1.0f, 0.05f);
        EXPECT_NEAR(p.y, 0.0f, 1e-4f);
        world.Destroy(agent->GetObject());
    }
}

TEST(NavScene, MeshIsBuiltWhenASceneIsEnteredAndAWaitingDestinationIsKept) {
    // Declared before the world, so the directory is removed only after the world is gone.
    testsupport::TempDir dir;
    dir.Write("scenes/Farm.json", R"({ "scene": "Farm", "objects": [
        { "name": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "NavSurface", "size": [20, 1, 20] } ] },
        { "name": "Barn", "position": [0, 1, 0], "components": [ { "type": "NavObstacle", "size": [2, 2, 6] } ] },
        { "name": "Old", "active": false, "components": [ { "type": "NavObstacle", "size": [20, 2, 1] } ] },
        { "name": "Worker", "position": [-5, 0, 0], "components": [
            { "type": "NavAgent", "speed": 6, "acceleration": 999, "stoppingDistance": 0.5, "updateRotation": false } ] } ] })");
    WorldOptions options;
    options.dataDir = dir.Str();
    World world(std::move(options));

    // Before any scene there is nothing to walk on: the order waits.
    Object* early = world.CreateObject("Early");
    early->GetTransform().SetPosition({5, 0, 5});
    auto* waiting = early->AddComponent<NavAgent>();
    waiting->SetAcceleration(999);
    // Keeps this object when the scene is loaded below; its waiting order is what the test follows
    // across that change.
    world.MarkDontDestroy(early);
    // False means that no path could be planned now, not that the order was dropped: it stays
    // pending and is carried out later without being given again.
    EXPECT_FALSE(waiting->SetDestination({5, 0, -5}));
    EXPECT_TRUE(waiting->PathPending());

    ASSERT_TRUE(world.LoadScene("Farm"));
    world.Step(kFrame);
    NavMesh& mesh = world.Service<NavMesh>();
    EXPECT_TRUE(mesh.HasMesh());
    const int builds = mesh.BuildCount();
    auto* worker = world.FindObject("Worker")->GetComponent<NavAgent>();
    ASSERT_NE(worker, nullptr);
    EXPECT_FLOAT_EQ(worker->Speed(), 6.0f);
    ASSERT_TRUE(worker->SetDestination({5, 0, 0}));
    EXPECT_GT(worker->RemainingDistance(), 10.5f); // around the barn, not through the switched-off wall
    // Four seconds for both agents. The worker covers up to 24 units at speed 6, about twice its
    // way around the barn.
    for (int i = 0; i < 240; ++i)
        world.Step(kFrame);
    EXPECT_FALSE(worker->HasPath());
    // The worker ends half a unit short because of its stoppingDistance. Its rotation stays
    // untouched although it turned corners, since updateRotation is false.
    EXPECT_NEAR(glm::distance(worker->GetTransform().Position(), Vec3(5, 0, 0)), 0.5f, 0.01f);
    EXPECT_EQ(worker->GetTransform().Rotation(), math::Identity());
    EXPECT_LT(glm::distance(waiting->GetTransform().Position(), Vec3(5, 0, -5)), 0.01f);
    EXPECT_EQ(mesh.BuildCount(), builds); // nothing changed: no rebuild
}

// A navigation mesh kept on the disk is checked before the navigation library
// reads it: counts that do not fit its size, or polygons naming vertices,
// neighbours or tree nodes it does not have, even under a checksum made to
// match. A damaged cache in the save folder is built again; a damaged mesh
// shipped with the data stops the boot naming the file.
TEST(NavBake, DamagedMeshesOnTheDiskAreNeverHandedToTheNavigationLibrary) {
    namespace fs = std::filesystem;
    const char* scene = R"({ "scene": "Farm", "objects": [
        { "name": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "NavSurface", "size": [20, 1, 20] } ] },
        { "name": "Barn", "position": [0, 1, 0], "components": [ { "type": "NavObstacle", "size": [2, 2, 6] } ] } ] })";
    testsupport::TempDir data;
    data.Write("scenes/Farm.json", scene);
    testsupport::TempDir save;
    // Enters the scene in a new world and steps once, so that the mesh is loaded or built. A
    // DocumentError raised on the way passes through to the caller.
    auto enter = [&](const std::string& dataDir, const std::string& saveDir) {
        WorldOptions options;
        options.dataDir = dataDir;
        options.saveDir = saveDir;
        auto world = std::make_unique<World>(std::move(options));
        world->LoadScene("Farm");
        world->Step(kFrame);
        return world;
    };
    // The returned world is dropped at the end of this statement, so it is gone before the cache
    // file is read.
    enter(data.Str(), save.Str()); // builds the mesh and keeps it in the cache
    std::vector<fs::path> cached;
    for (const auto& e : fs::directory_iterator(save.Path() / "navmesh"))
        cached.push_back(e.path());
    // The cases below damage and compare one particular file, so there must be exactly one.
    ASSERT_EQ(cached.size(), 1u);
    const fs::path file = cached[0];
    std::string good;
    {
        // The inner block closes the stream before the file is written again. Binary mode keeps
        // the bytes unchanged on every platform.
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The kept file: a header of 64 bytes (its checksum at 24), then the mesh.
    constexpr size_t kHeader = 64, kChecksum = 24;
    // Gives a damaged copy a matching checksum, so that it gets past that check and the structure
    // checks have to catch it. The hash starts after the header because the checksum is stored in
    // there. It must stay in step with the code that writes these files.
    auto sign = [&](std::string bytes) {
        uint64_t h = 1469598103934665603ull;
        for (size_t i = kHeader; i < bytes.size(); ++i) {
            // Plain char may be signed; without the cast, bytes from 0x80 up would be
            // sign-extended and change the upper bits of the hash.
            h ^= static_cast<unsigned char>(bytes[i]);
            h *= 1099511628211ull;
        }
        std::memcpy(&bytes[kChecksum], &h, sizeof h);
        return bytes;
    };
    // Copied out and not read in place, because the bytes of a string need not be aligned for this
    // type.
    dtMeshHeader mesh;
    std::memcpy(&mesh, good.data() + kHeader, sizeof mesh);
    // The mesh data is a row of sections, each rounded up to 4 bytes: (n + 3) & ~3 turns 50 into
    // 52. The polygons follow the mesh header and the vertices, which take 12 bytes each (three
    // floats).
    const size_t polys =
        kHeader + ((sizeof(dtMeshHeader) + 3) & ~size_t{3}) + ((12 * mesh.vertCount + 3) & ~size_t{3});
    // Counted back from the end, as the tree is the last section here. This saves adding up the
    // detail sections before it.
    const size_t nodes = good.size() - ((sizeof(dtBVNode) * mesh.bvNodeCount + 3) & ~size_t{3});
    const size_t verts = kHeader + ((sizeof(dtMeshHeader) + 3) & ~size_t{3});
    const size_t details = polys + ((sizeof(dtPoly) * mesh.polyCount + 3) & ~size_t{3}) +
                           ((sizeof(dtLink) * mesh.maxLinkCount + 3) & ~size_t{3});
    // Overwrites as many bytes as the value's type has, so the type must match the field. An
    // uncast 60000 would be a 4-byte int and spoil the next vertex index as well. It starts from
    // the whole file each time, so a case holds one damage only.
    auto put = [&](size_t at, auto value) {
        std::string bytes = good;
        std::memcpy(&bytes[at], &value, sizeof value);
        return sign(bytes);
    };
    // `why` is a piece of the expected message, looked for both in the cache warning and in the
    // boot error, so each file must be refused for its own reason. The last two cases do not go
    // through `put` and so keep the old checksum.
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"more polygons than it holds",
         put(kHeader + offsetof(dtMeshHeader, polyCount), mesh.polyCount + 5000), "its counts need"},
        {"a negative count", put(kHeader + offsetof(dtMeshHeader, detailTriCount), -7), "a negative count"},
        {"a vertex past the vertices",
         put(polys + offsetof(dtPoly, verts), static_cast<unsigned short>(60000)),
         "polygon 0 names vertex 60000"},
        {"a neighbour past the polygons",
         put(polys + offsetof(dtPoly, neis), static_cast<unsigned short>(0x7fff)),
         "polygon 0 names neighbour"},
        {"a tree node past the polygons", put(nodes + offsetof(dtBVNode, i), 99999), "bounding volume 0"},
        {"a polygon without detail triangles",
         put(details + offsetof(dtPolyDetail, triCount), static_cast<unsigned char>(0)),
         "polygon 0's detail mesh has no edge on the polygon's boundary"},
        {"a vertex out of reach", put(verts, 1e30f), "vertices that are no numbers or out of reach"},
        {"cut short", good.substr(0, good.size() - 100), "holds"},
        {"a wrong checksum", good.substr(0, good.size() - 1) + "!", "checksum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(mesh.bvNodeCount, 0);
        // The stream is a temporary and closes at the end of its statement, so the bytes are on
        // the disk before a world looks for them.
        auto write = [&](const fs::path& to) {
            fs::create_directories(to.parent_path());
            std::ofstream(to, std::ios::binary | std::ios::trunc) << c.bytes;
        };
        write(file);
        // Otherwise a warning left from an earlier case could satisfy the checks below.
        Log::ClearCaptured();
        auto world = enter(data.Str(), save.Str());
        EXPECT_TRUE(
            Log::Contains("the navigation cache '" + file.string() + "' cannot be used", LogLevel::Warning));
        EXPECT_TRUE(Log::Contains(c.why, LogLevel::Warning));
        EXPECT_TRUE(world->Service<NavMesh>().HasMesh()) << "built again";
        std::ifstream in(file, std::ios::binary);
        // The rebuilt file must equal the first one byte for byte, so building the same scene
        // twice has to give the same result. Comparing inside EXPECT_TRUE keeps binary data out of
        // a failure message.
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == good)
            << "the cache is whole again";

        // The shipped mesh uses the same file name and format as the cached one, only under the
        // data folder.
        const fs::path shipped = data.Path() / "navmesh" / file.filename();
        write(shipped);
        try {
            // Expected to throw; the line after it runs only if the damaged file was accepted.
            enter(data.Str(), "");
            ADD_FAILURE() << "a damaged baked mesh was accepted";
        } catch (const DocumentError& e) {
            EXPECT_NE(std::string(e.what()).find(shipped.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
        // Left in place, this file would still be in the data folder when the next case tests its
        // cache.
        fs::remove(shipped);
    }
    // The same mesh, whole, ships and loads.
    fs::create_directories(data.Path() / "navmesh");
    // The cache file was rebuilt in the last case, so a plain copy of it serves as a good shipped
    // mesh. This shows that the refusals above came from the damage and not from the place.
    fs::copy_file(file, data.Path() / "navmesh" / file.filename());
    EXPECT_TRUE(enter(data.Str(), "")->Service<NavMesh>().HasMesh());
}
