// The Bezier flight to a moving target and the transform resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/World.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/system/TransformExtension.hpp"
#include "game/system/TweenUtils.hpp"

using namespace game;

// Checks the tween helpers by running real flights in a headless world and comparing the final
// transform. The first tests use the DoBezier tween, which reads its target while flying and
// reports its end through a callback, and also check the Bezier function at known parameters.
// Another starts the two routine-based flights from a component. The last test calls the
// TransformExtension resets on a child object whose transform was first filled with odd values.
// Flights advance through World::Step, so a test moves its objects first and then steps.
TEST(TweenUtilsTest, BezierFlightReachesAMovingTargetExactlyAtTheEnd) {
    struct Case {
        float targetScale;
        float targetHeight;
        float rightPower;
        engine::Ease ease;
    };
    const Case cases[] = {
        {2.0f, 0.0f, 0.0f, engine::Ease::OutQuad},  // an item to its taker
        {0.5f, 1.0f, 0.6f, engine::Ease::OutQuint}, // a money element to the player
    };
    // A new world per case keeps objects, tweens and the callback count of one case out of the
    // next.
    for (const Case& c : cases) {
        engine::World world(engine::WorldOptions{.dataDir = {}, .saveDir = {}, .seed = 3, .clock = nullptr});
        engine::Object* player = world.CreateObject("Player");
        player->GetTransform().SetPosition({4, 0, 0});
        engine::Object* item = world.CreateObject("Item");
        item->GetTransform().SetPosition({0, 0.5f, 0.25f});
        int calls = 0;
        TweenUtils::DoBezier(&player->GetTransform(), &item->GetTransform(), c.targetScale, c.targetHeight,
                             0.4f, 4, c.rightPower, c.ease, [&] { ++calls; });
        // The cap of 40 frames is about 0.67 s, longer than the 0.4 passed as the flight's length,
        // so a flight that does not finish fails at the count below and does not hang.
        for (int f = 0; f < 40 && calls == 0; ++f) {
            // Moving before the step lets the flight see this frame's position. The loop stops
            // right after the step that fires the callback, so the player has not moved on when
            // the end is compared.
            player->GetTransform().Translate({0, 0, 0.05f}); // the target walks on during the flight
            world.Step(1.0f / 60);
        }
        EXPECT_EQ(calls, 1);
        const engine::Vec3 end = player->GetTransform().Position() + engine::Vec3(0, c.targetHeight, 0);
        EXPECT_EQ(item->GetTransform().Position(), end); // exactly, not nearly
        EXPECT_EQ(item->GetTransform().LocalScale(), engine::Vec3(c.targetScale));
        // One more step after the end shows that the callback does not fire a second time.
        world.Step(1.0f / 60);
        EXPECT_EQ(calls, 1);
    }
}

// Start, target and the zero sideways power all keep z at 0.25, so a z that drifts can only come
// from the curve itself.
TEST(TweenUtilsTest, WithoutASidewaysBulgeTheFlightStaysInTheVerticalPlane) {
    engine::World world(engine::WorldOptions{.dataDir = {}, .saveDir = {}, .seed = 11, .clock = nullptr});
    engine::Object* target = world.CreateObject("Target");
    target->GetTransform().SetPosition({4, 0, 0.25f});
    engine::Object* element = world.CreateObject("Element");
    element->GetTransform().SetPosition({0, 0.5f, 0.25f});
    bool done = false;
    float highest = 0;
    TweenUtils::DoBezier(&target->GetTransform(), &element->GetTransform(), 1, 0, 0.8f, 5, 0,
                         engine::Ease::OutQuint, [&] { done = true; });
    while (!done) {
        world.Step(1.0f / 60);
        const engine::Vec3 p = element->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.z, 0.25f);
        highest = std::max(highest, p.y);
    }
    // The flight starts at y 0.5 and ends at 0. A straight path would not rise above 0.5, so a
    // height over 1 has to come from the bulge.
    EXPECT_GT(highest, 1.0f); // it did bulge upwards
}

TEST(TweenUtilsTest, BezierEndsAndTheElementDiesQuietly) {
    engine::World world;
    const engine::Vec3 a(0, 0, 0), b(0, 4, 0), c(2, 0, 0);
    EXPECT_EQ(TweenUtils::Bezier(a, b, c, 0), a);
    EXPECT_EQ(TweenUtils::Bezier(a, b, c, 1), c);
    EXPECT_EQ(TweenUtils::Bezier(a, b, c, 5), c); // clamped
    // At one half the quadratic weights are 1/4, 1/2 and 1/4: x = 2 / 4 = 0.5 and y = 4 / 2 = 2.
    EXPECT_EQ(TweenUtils::Bezier(a, b, c, 0.5f), engine::Vec3(0.5f, 2, 0));

    engine::Object* target = world.CreateObject("Target");
    engine::Object* element = world.CreateObject("Element");
    int calls = 0;
    TweenUtils::DoBezier(&target->GetTransform(), &element->GetTransform(), 1, 0, 0.5f, 1, 1,
                         engine::Ease::Linear, [&] { ++calls; });
    world.Step(0.1f);
    // The element goes after 0.1 of a 0.5 flight. The ten steps below add a full second, well past
    // the planned end, so a tween that outlived its element would touch it or fire the callback.
    world.Destroy(element);
    for (int i = 0; i < 10; ++i)
        world.Step(0.1f);
    EXPECT_EQ(calls, 0);
}

TEST(TweenUtilsTest, FrameDrivenFlightsEndAtTheirTargetWithTheirScale) {
    struct Case {
        // Chooses between the routine that follows a transform and the one that flies to a fixed
        // point.
        bool followsTarget;
        engine::Vec3 end; // where the element lands
        float endScale;
    };
    const Case cases[] = {
        {true, {4, 0, 3}, 2.0f},  // towards the (moved) target, scaled to targetScale
        {false, {4, 1, 0}, 0.5f}, // towards a point one unit above targetPos, halved
    };
    for (const Case& c : cases) {
        engine::World world;
        engine::Component* owner = world.CreateObject("Owner")->AddComponent<engine::Component>();
        engine::Object* target = world.CreateObject("Target");
        target->GetTransform().SetPosition({4, 0, 0});
        engine::Object* element = world.CreateObject("Element");
        int calls = 0;
        auto done = [&] { ++calls; };
        owner->StartRoutine(
            c.followsTarget
                ? TweenUtils::BezierTargetTweenRoutine(&target->GetTransform(), &element->GetTransform(), 2,
                                                       0.5f, 3, 1, done)
                : TweenUtils::BezierTweenRoutine({4, 0, 0}, &element->GetTransform(), 3, 1, 0.5f, done));
        // Only the following flight may react to this move: it has to land at z 3, while the fixed
        // one still lands at z 0.
        target->GetTransform().SetPosition({4, 0, 3}); // moves after the start
        for (int f = 0; f < 120 && calls == 0; ++f)
            world.Step(1.0f / 60);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(element->GetTransform().Position(), c.end);
        EXPECT_EQ(element->GetTransform().LocalScale(), engine::Vec3(c.endScale));
    }
}

TEST(TweenUtilsTest, TransformResets) {
    engine::World world;
    engine::Object* parent = world.CreateObject("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    engine::Object* o = world.CreateObject("O", parent);
    const engine::Quat turn = engine::math::Euler(0, 90, 0);
    // Gives position, rotation and scale odd values, so a reset that forgets one of the three is
    // noticed.
    auto mess = [&] {
        o->GetTransform().SetLocalPosition({1, 2, 3});
        o->GetTransform().SetLocalRotation(engine::math::Euler(10, 20, 30));
        o->GetTransform().SetLocalScale({3, 3, 3});
    };
    struct Case {
        std::function<void()> reset;
        engine::Vec3 localPosition;
        engine::Quat rotation;
        float scale;
    };
    engine::Transform& t = o->GetTransform();
    // The parent stands at x 10, so the world-space reset to x 12 must leave a local x of 12 - 10
    // = 2. The other rows give local values directly.
    const Case cases[] = {
        {[&] { TransformExtension::Reset(t); }, {0, 0, 0}, engine::math::Identity(), 1},
        {[&] { TransformExtension::Reset(t, engine::Vec3(1, 0, 0)); },
         {1, 0, 0},
         engine::math::Identity(),
         1},
        {[&] { TransformExtension::ResetWorldSpace(t, engine::Vec3(12, 0, 0)); },
         {2, 0, 0},
         engine::math::Identity(),
         1},
        {[&] { TransformExtension::Reset(t, turn); }, {0, 0, 0}, turn, 1},
        {[&] { TransformExtension::Reset(t, 1.5f); }, {0, 0, 0}, engine::math::Identity(), 1.5f},
        {[&] { TransformExtension::Reset(t, engine::Vec3(0, 1, 0), turn); }, {0, 1, 0}, turn, 1},
    };
    for (const Case& c : cases) {
        mess();
        c.reset();
        const engine::Vec3 lp = t.LocalPosition();
        EXPECT_NEAR(lp.x, c.localPosition.x, 1e-5f);
        EXPECT_NEAR(lp.y, c.localPosition.y, 1e-5f);
        EXPECT_NEAR(lp.z, c.localPosition.z, 1e-5f);
        // Rotations are compared by the angle between them, because a quaternion and its negative
        // describe the same turn.
        EXPECT_NEAR(engine::math::Angle(t.LocalRotation(), c.rotation), 0.0f, 1e-2f);
        EXPECT_EQ(t.LocalScale(), engine::Vec3(c.scale));
    }
}
