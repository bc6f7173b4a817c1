// World-to-screen projection, the live virtual camera, blends and cuts,
// follow and look-at targets, and camera shakes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/Camera.hpp"
#include "engine/camera/CameraBrain.hpp"
#include "engine/camera/CameraShake.hpp"
#include "engine/camera/CameraSystem.hpp"
#include "engine/camera/VirtualCamera.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Projection.hpp"

using namespace engine;

namespace {

// Checks the projection formulas on their own, then the way virtual cameras drive a real one. The
// fixture puts a Camera and a CameraBrain on one tagged object; on each step the brain picks the
// live virtual camera by priority and writes its position, rotation and field of view to that
// object, blending when the choice changes. Tests change priorities, targets or time and read the
// result from the camera after stepping, since nothing moves before a step.
constexpr float kDt = 1.0f / 60;

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        Log::ClearCaptured();
        Object* main = world.CreateObject("Main Camera");
        main->SetTag("MainCamera");
        camera = main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
        // With linear easing half the blend time means half the distance, which lets the tests
        // give exact positions.
        brain->SetBlendEase(Ease::Linear);
    }
    VirtualCamera* MakeVcam(const std::string& name, const Vec3& position, int priority) {
        Object* o = world.CreateObject(name);
        o->GetTransform().SetPosition(position);
        auto* v = o->AddComponent<VirtualCamera>();
        v->SetPriority(priority);
        return v;
    }
    void Run(float seconds) {
        // Rounded so that a whole number of frames is not cut short by the float division: 0.5 s
        // is 30 frames.
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i)
            world.Step(kDt);
    }
    Vec3 CameraPosition() const { return camera->GetTransform().Position(); }

    World world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

} // namespace

TEST(ProjectionTest, WorldPointsLandWhereTheFieldOfViewPutsThem) {
    const float halfTan = std::tan(30 * math::kDeg2Rad); // 60 degrees
    math::CameraPose pose{{0, 0, -10}, math::Identity(), 60};
    struct Case {
        const char* label;
        Vec2 screen;
        Vec3 world;
        Vec2 expected;
    };
    // On a wide screen the field of view is vertical; on a tall one it is
    // horizontal, so that an upright phone sees as wide as a square screen.
    const float wide = 1920.0f / 1080.0f, tall = 1920.0f / 1080.0f;
    const Case cases[] = {
        {"ahead", {1920, 1080}, {0, 0, 0}, {960, 540}},
        {"wide: top edge", {1920, 1080}, {0, 10 * halfTan, 0}, {960, 1080}},
        {"wide: bottom edge", {1920, 1080}, {0, -10 * halfTan, 0}, {960, 0}},
        {"wide: right edge", {1920, 1080}, {10 * halfTan * wide, 0, 0}, {1920, 540}},
        {"wide: halfway left, further away", {1920, 1080}, {-10 * halfTan * wide, 0, 10}, {480, 540}},
        {"tall: right edge", {1080, 1920}, {10 * halfTan, 0, 0}, {1080, 960}},
        {"tall: top edge", {1080, 1920}, {0, 10 * halfTan * tall, 0}, {540, 1920}},
        {"square: both edges", {1000, 1000}, {10 * halfTan, 10 * halfTan, 0}, {1000, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto p = math::WorldToScreen(pose, c.world, c.screen);
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(p->x, c.expected.x, 0.05f);
        EXPECT_NEAR(p->y, c.expected.y, 0.05f);
    }
    const Vec2 screen{1080, 1920};
    EXPECT_NEAR(math::WorldToScreenPoint(pose, {0, 0, 5}, screen).z, 15.0f, 1e-4f);
    EXPECT_FALSE(math::WorldToScreen(pose, {0, 0, -20}, screen).has_value()); // behind

    // A camera turned to look down from above sees the ground point below it at the centre,
    // and a point further along its up direction (+z on the ground) higher on screen.
    math::CameraPose down{{0, 10, 0}, math::Euler(90, 0, 0), 60};
    auto centre = math::WorldToScreen(down, {0, 0, 0}, screen);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 540, 0.05f);
    EXPECT_NEAR(centre->y, 960, 0.05f);
    auto ahead = math::WorldToScreen(down, {0, 0, 2}, screen);
    ASSERT_TRUE(ahead);
    EXPECT_GT(ahead->y, 960);
}

TEST_F(CameraTest, MainCameraIsTheOneTaggedSo) {
    Object* other = world.CreateObject("Minimap");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), camera);
    // With the tagged camera switched off the untagged one takes its place, and with both off the
    // result is null.
    camera->GetObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(world), other->GetComponent<Camera>());
    other->SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(CameraTest, HighestPriorityIsLiveAndTheFirstLiveCameraIsACut) {
    VirtualCamera* start = MakeVcam("Start", {0, 10, -10}, 100);
    VirtualCamera* tutorial = MakeVcam("Tutorial", {5, 5, 5}, 0);
    world.Step(kDt);
    EXPECT_EQ(brain->LiveCamera(), start);
    // There is no earlier view to blend from, so the first live camera applies at once.
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CameraPosition(), {0, 10, -10});

    // Equal priorities: the one switched on last wins.
    tutorial->SetPriority(100);
    world.Step(kDt);
    EXPECT_EQ(brain->LiveCamera(), tutorial);
    // Off and on again makes this the one switched on last, which wins the tie at 100.
    start->SetEnabled(false);
    start->SetEnabled(true);
    world.Step(kDt);
    EXPECT_EQ(brain->LiveCamera(), start);

    // Switching the live camera off hands over to the next one.
    start->GetObject()->SetActive(false);
    world.Step(kDt);
    EXPECT_EQ(brain->LiveCamera(), tutorial);
}

TEST_F(CameraTest, ChangingTheLiveCameraBlendsOverTheBlendTimeOrCuts) {
    VirtualCamera* a = MakeVcam("A", {0, 0, 0}, 100);
    VirtualCamera* b = MakeVcam("B", {10, 0, 0}, 0);
    a->SetFieldOfView(40);
    b->SetFieldOfView(60);
    brain->SetBlendTime(1.0f);
    // Makes A live first. Without this step B would be the first live camera and would cut instead
    // of blending.
    world.Step(kDt);
    ExpectNear(CameraPosition(), {0, 0, 0});

    a->SetPriority(0);
    b->SetPriority(100);
    Run(0.5f);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->LiveCamera(), b);
    // Half of the one second blend: x is halfway from 0 to 10, and the field of view halfway from
    // 40 to 60.
    ExpectNear(CameraPosition(), {5, 0, 0}, 0.01f);
    EXPECT_NEAR(camera->FieldOfView(), 50.0f, 0.05f);
    Run(0.5f);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CameraPosition(), {10, 0, 0});
    EXPECT_EQ(camera->FieldOfView(), 60.0f);

    // Blends follow the time scale; time 0 cuts.
    world.GetTime().timeScale = 0;
    a->SetPriority(200);
    // A now has the highest priority, but with game time stopped the blend does not advance, so
    // the camera stays at its starting point.
    Run(1.0f);
    ExpectNear(CameraPosition(), {10, 0, 0});
    world.GetTime().timeScale = 1;
    brain->SetBlendTime(0);
    // Raising B, then A, changes the live camera twice with a blend time of 0; each time one step
    // is enough to arrive.
    b->SetPriority(300);
    world.Step(kDt);
    ExpectNear(CameraPosition(), {10, 0, 0});
    a->SetPriority(400);
    world.Step(kDt);
    ExpectNear(CameraPosition(), {0, 0, 0});
}

TEST_F(CameraTest, BlendFromWhereTheBrainLastPutTheCameraEvenIfTheCameraWasMoved) {
    VirtualCamera* a = MakeVcam("A", {0, 0, 0}, 100);
    VirtualCamera* b = MakeVcam("B", {10, 0, 0}, 0);
    brain->SetBlendTime(1.0f);
    world.Step(kDt);
    brain->SetEnabled(false);
    camera->GetTransform().SetPosition({50, 50, 50}); // moved while the brain is off
    // A step with the brain off shows that the moved position is left alone.
    world.Step(kDt);
    ExpectNear(CameraPosition(), {50, 50, 50});
    brain->SetEnabled(true);
    a->SetPriority(0);
    b->SetPriority(100);
    Run(0.25f);
    // A quarter of the way from 0 to 10. A blend starting at the moved position of 50 would be at
    // x = 40 instead.
    ExpectNear(CameraPosition(), {2.5f, 0, 0}, 0.01f);
}

TEST_F(CameraTest, VirtualCameraFollowsAndLooksAtMovingTargets) {
    Object* player = world.CreateObject("Player");
    VirtualCamera* follow = MakeVcam("Follow", {0, 0, 0}, 100);
    follow->SetFollow(&player->GetTransform());
    follow->SetLookAt(player);
    // The offset is added to the target's position, so a player at (3, 0, 4) puts the camera at
    // (3, 10, -6).
    follow->SetFollowOffset({0, 10, -10});
    world.Step(kDt);
    ExpectNear(CameraPosition(), {0, 10, -10});
    // Looking down at 45 degrees towards the player.
    ExpectNear(camera->GetTransform().Forward(), glm::normalize(Vec3(0, -1, 1)));

    player->GetTransform().SetPosition({3, 0, 4});
    world.Step(kDt);
    ExpectNear(CameraPosition(), {3, 10, -6});
    // The virtual camera's own object is moved too, not only the real camera.
    ExpectNear(follow->GetTransform().Position(), {3, 10, -6});
    auto p = camera->WorldToScreen(player->GetTransform().Position(), {1080, 1920});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 540, 0.1f);
    EXPECT_NEAR(p->y, 960, 0.1f);

    // A look-at camera at its own place turns to the target.
    VirtualCamera* look = MakeVcam("Look", {0, 5, 0}, 200);
    look->SetLookAt(player);
    // The aim point is (3, 0, 4) + (0, 5, 0) = (3, 5, 4). Seen from (0, 5, 0) that is the level
    // direction (3, 0, 4).
    look->SetLookAtOffset({0, 5, 0});
    brain->SetBlendTime(0);
    world.Step(kDt);
    ExpectNear(CameraPosition(), {0, 5, 0});
    ExpectNear(camera->GetTransform().Forward(), glm::normalize(Vec3(3, 0, 4)));

    // A destroyed target leaves the camera where it is.
    world.Destroy(player);
    // Two steps, because destroyed objects go at the end of a frame: the second one runs with the
    // target really gone.
    world.Step(kDt);
    world.Step(kDt);
    ExpectNear(CameraPosition(), {0, 5, 0});
}

TEST_F(CameraTest, ALookAtTargetOnTheCameraKeepsItsOwnRotationAndTheFieldOfViewGoesToTheCurrentCamera) {
    Object* player = world.CreateObject("Player");
    VirtualCamera* look = MakeVcam("Look", {0, 5, 0}, 100);
    look->SetLookAt(player);
    look->SetFieldOfView(35);
    world.Step(kDt);
    ExpectNear(camera->GetTransform().Forward(), glm::normalize(Vec3(0, -1, 0)));
    EXPECT_EQ(camera->FieldOfView(), 35);

    // The target comes to the camera's own place: no heading, so the camera
    // keeps the rotation it has; then the same heading as before again.
    const Quat own = math::Euler(0, 90, 0);
    // A rotation unlike the downward one, so the check can tell a kept rotation from the last
    // look-at result.
    look->GetTransform().SetRotation(own);
    player->GetTransform().SetPosition({0, 5, 0});
    world.Step(kDt);
    ExpectNear(camera->GetTransform().Forward(), own * math::kForward);
    player->GetTransform().SetPosition({0, 0, 0});
    world.Step(kDt);
    ExpectNear(camera->GetTransform().Forward(), glm::normalize(Vec3(0, -1, 0)));

    // The object's camera replaced by another: the new one gets the field of
    // view once the old one is gone at the end of the frame.
    Object* main = camera->GetObject();
    world.Destroy(camera);
    // Added while the destroyed camera is still on the object, so both exist during the next step.
    auto* replacement = main->AddComponent<Camera>();
    look->SetFieldOfView(50);
    world.Step(kDt);
    // The first step still writes to the old camera, and the new one keeps its default of 60.
    EXPECT_EQ(replacement->FieldOfView(), 60);
    world.Step(kDt);
    EXPECT_EQ(replacement->FieldOfView(), 50);
}

TEST_F(CameraTest, ShakeMovesTheCameraAndEndsExactlyWhereItWas) {
    auto* shake = camera->GetObject()->AddComponent<CameraShake>();
    // A shake of 0.5 s with an offset of at most 0.4. The last value leaves it on game time; the
    // lamp's shake below sets it and runs on real time.
    shake->SetPresets({ShakePreset{0.5f, 0.4f, 10, false}});
    VirtualCamera* v = MakeVcam("V", {1, 2, 3}, 10);
    (void)v;
    // Makes V live before the shake starts, so every distance below is measured from a camera
    // already in place.
    world.Step(kDt);
    shake->Shake(0);
    float largest = 0;
    for (int i = 0; i < 20; ++i) {
        world.Step(kDt);
        largest = std::max(largest, glm::length(CameraPosition() - Vec3(1, 2, 3)));
        EXPECT_LE(glm::length(shake->Offset()), 0.4f + 1e-4f);
    }
    // The upper bound alone would also hold for a shake that never moved the camera.
    EXPECT_GT(largest, 0.05f);
    // The 20 frames above and these 18 make about 0.63 s, past the shake's 0.5 s.
    Run(0.3f);
    EXPECT_FALSE(shake->IsShaking());
    // Compared exactly, without a tolerance: no trace of the offset may stay behind, or repeated
    // shakes would make the camera drift.
    EXPECT_EQ(CameraPosition(), Vec3(1, 2, 3));

    // Without a brain the shake puts the object back where it was.
    Object* lamp = world.CreateObject("Lamp");
    lamp->GetTransform().SetPosition({7, 7, 7});
    auto* lampShake = lamp->AddComponent<CameraShake>();
    lampShake->Shake(ShakePreset{0.2f, 1.0f, 5, true});
    world.GetTime().timeScale = 0; // a real-time shake still runs
    // Half of the 0.2 s shake, so the lamp is away from its place; the next 0.2 s run past the
    // end.
    Run(0.1f);
    EXPECT_NE(lamp->GetTransform().Position(), Vec3(7, 7, 7));
    Run(0.2f);
    ExpectNear(lamp->GetTransform().Position(), {7, 7, 7}, 1e-5f);

    // The lamp's shake was given no presets, so an index without one only logs a warning.
    lampShake->Shake(3);
    EXPECT_TRUE(Log::Contains("no preset 3", LogLevel::Warning));
}
