// The window's pieces that need no display: gathering looks into batches,
// the unit shapes, the sound mixing and the keyboard and mouse translation.
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/AudioOutput.hpp"
#include "app/window/LookBatches.hpp"
#include "app/window/WindowInput.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Transform.hpp"

namespace {
using app::window::GatherLooks;
using app::window::LookBatches;
using engine::LookShape;
using engine::Vec2;
using engine::Vec3;

// Two of the five looks are switched off by different routes, one through its object and one
// through the component itself. Both ask for a shadow, so the single shadow expected at the end
// also shows that a hidden look leaves none behind.
TEST(LookBatchesTest, OneListPerShapeFromActiveEnabledLooksOnly) {
    engine::World world;
    auto add = [&](const char* name, LookShape shape, bool shadow) {
        engine::Object* o = world.CreateObject(name);
        auto* look = o->AddComponent<engine::Look>();
        look->SetShape(shape);
        look->SetShadow(shadow);
        return look;
    };
    add("a", LookShape::Box, true);
    add("b", LookShape::Box, false);
    add("c", LookShape::Sphere, false);
    add("hidden", LookShape::Cone, true)->GetObject()->SetActive(false);
    add("disabled", LookShape::Plane, true)->SetEnabled(false);

    LookBatches batches;
    GatherLooks(world, batches);
    EXPECT_EQ(batches.shapes[static_cast<size_t>(LookShape::Box)].size(), 2u);
    EXPECT_EQ(batches.shapes[static_cast<size_t>(LookShape::Sphere)].size(), 1u);
    EXPECT_TRUE(batches.shapes[static_cast<size_t>(LookShape::Cone)].empty());
    EXPECT_TRUE(batches.shapes[static_cast<size_t>(LookShape::Plane)].empty());
    // Two boxes and one sphere make 3; the shadow is kept apart, or the sum would be 4.
    EXPECT_EQ(batches.Instances(), 3u);
    EXPECT_EQ(batches.shadows.size(), 1u);
}

TEST(LookBatchesTest, ModelPlacesTheSizedShapeAtItsOffsetOnTheObject) {
    engine::World world;
    engine::Object* parent = world.CreateObject("farm");
    parent->GetTransform().SetPosition({10, 0, -4});
    engine::Object* o = world.CreateObject("plant", parent);
    o->GetTransform().SetLocalPosition({1, 0, 0});
    auto* look = o->AddComponent<engine::Look>();
    look->SetSize({2, 0.5f, 3});
    look->SetOffset({0, 0.25f, 0});
    look->SetColor({0.9f, 0.1f, 0.1f, 1});
    look->SetShadow(true);

    LookBatches batches;
    GatherLooks(world, batches);
    // No shape was set on this look, so finding it here also pins Box as the default.
    const auto& box = batches.shapes[static_cast<size_t>(LookShape::Box)].at(0);
    // The unit box's corners land on the sized box around the offset point.
    const Vec3 low = Vec3(box.model * engine::Vec4(-0.5f, -0.5f, -0.5f, 1));
    const Vec3 high = Vec3(box.model * engine::Vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_NEAR(low.x, 10, 1e-5);
    EXPECT_NEAR(high.x, 12, 1e-5);
    EXPECT_NEAR(low.y, 0, 1e-5);
    EXPECT_NEAR(high.y, 0.5f, 1e-5);
    EXPECT_NEAR(low.z, -5.5f, 1e-5);
    EXPECT_NEAR(high.z, -2.5f, 1e-5);
    EXPECT_FLOAT_EQ(box.color.x, 0.9f);
    // The shadow lies under the shape's centre and covers its footprint.
    const auto& s = batches.shadows.at(0).placeRadiusAlpha;
    // The first two numbers are the world x and z, so s.y is compared with the depth of -4 and not
    // with a height.
    EXPECT_NEAR(s.x, 11, 1e-5);
    EXPECT_NEAR(s.y, -4, 1e-5);
    // Half the longer side of the 2 by 3 footprint is the least radius that reaches its edges; a
    // larger one passes too.
    EXPECT_GE(s.z, 1.5f);
}

TEST(LookBatchesTest, EveryUnitShapeIsClosedTrianglesWithinTheUnitBox) {
    // The index is cast straight to LookShape, so the shapes must be numbered from 0 without gaps.
    for (int s = 0; s < app::window::kShapeCount; ++s) {
        SCOPED_TRACE(s);
        const auto tris = app::window::ShapeTriangles(static_cast<LookShape>(s));
        // An empty list has to stop the test here, because lo and hi would keep their starting
        // values and the sizes below would mean nothing.
        ASSERT_FALSE(tris.empty());
        EXPECT_EQ(tris.size() % 3, 0u);
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Vec3& p : tris) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Round shapes are polygons inside their circle: a little short of 1 across.
        EXPECT_NEAR(hi.x - lo.x, 1, 0.03);
        EXPECT_NEAR(hi.z - lo.z, 1, 0.03);
        // Width alone would accept a shape that is off centre: one from -0.4 to 0.6 is 1 across,
        // yet it reaches 0.6 here and fails.
        EXPECT_LE(glm::max(glm::max(-lo, hi).x, glm::max(-lo, hi).z), 0.5f + 1e-5f);
        EXPECT_NEAR(hi.y - lo.y, s == static_cast<int>(LookShape::Plane) ? 0 : 1, 1e-4);
    }
}

// With every sample equal, the expected output does not depend on which clip position the mixer
// reads, only on the volumes and on whether the clip is still running.
engine::AudioClipPtr Constant(int16_t value, int frames, int rate) {
    return std::make_shared<engine::AudioClip>("c", rate, 1,
                                               std::vector<int16_t>(static_cast<size_t>(frames), value));
}

TEST(VoiceMixerTest, SumsVoicesAtTheirVolumesAndClips) {
    app::window::VoiceMixer mixer(100);
    mixer.Start(1, Constant(8000, 100, 100), 1.0f, false);
    mixer.Start(2, Constant(8000, 100, 100), 0.5f, false);
    // Left and right samples alternate, so 20 values hold 10 frames.
    std::vector<int16_t> out(20);
    mixer.Mix(out.data(), 10);
    EXPECT_NEAR(out[0], 12000, 2);
    EXPECT_EQ(out[0], out[1]); // mono goes to both sides

    // The first two voices still have 90 frames left, so the sum is 12000 + 30000 = 42000. It must
    // stop at the 16-bit limit instead of wrapping round to a negative value.
    mixer.Start(3, Constant(30000, 100, 100), 1.0f, false);
    mixer.Mix(out.data(), 10);
    EXPECT_EQ(out[0], 32767);
    mixer.SetMaster(0);
    // No clip has run out by now, so the silence can only come from the master volume.
    mixer.Mix(out.data(), 10);
    EXPECT_EQ(out[0], 0);
}

TEST(VoiceMixerTest, OneShotsEndAndAreDroppedWhileLoopsGoOn) {
    // A clip at half the output rate lasts twice as many output frames.
    app::window::VoiceMixer mixer(200);
    mixer.Start(1, Constant(1000, 10, 100), 1.0f, false);
    mixer.Start(2, Constant(1000, 10, 100), 1.0f, true);
    std::vector<int16_t> out(2 * 30);
    mixer.Mix(out.data(), 30);
    EXPECT_NEAR(out[2 * 19], 2000, 2); // both still sound at frame 19
    EXPECT_NEAR(out[2 * 20], 1000, 2); // the one-shot ended after 20 frames
    // Nobody stopped voice 1; mixing past its end was enough to remove it.
    EXPECT_EQ(mixer.Playing(), 1u);
    mixer.Stop(2);
    EXPECT_EQ(mixer.Playing(), 0u);
}

SDL_Event Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

TEST(WindowInputTest, KeysSteerAndBackKeysCount) {
    // One input serves all the cases, so each must release its keys or they would add to the next
    // case's stick.
    app::window::WindowInput input;
    struct Case {
        std::vector<SDL_Keycode> held;
        Vec2 stick;
    };
    const Case cases[] = {{{SDLK_w}, {0, 1}},        {{SDLK_UP}, {0, 1}}, {{SDLK_s}, {0, -1}},
                          {{SDLK_LEFT}, {-1, 0}},    {{SDLK_d}, {1, 0}},  {{SDLK_a, SDLK_w}, {-1, 1}},
                          {{SDLK_a, SDLK_d}, {0, 0}}};
    for (const Case& c : cases) {
        for (SDL_Keycode k : c.held)
            input.Handle(Key(k, true));
        engine::InputFrame f;
        input.Poll(f);
        ASSERT_TRUE(f.stick.has_value());
        EXPECT_EQ(*f.stick, c.stick) << c.held.size();
        for (SDL_Keycode k : c.held)
            input.Handle(Key(k, false));
        engine::InputFrame released;
        input.Poll(released);
        // The release has to be reported as an explicit zero. The fallback of 9 makes a missing
        // report fail instead of passing for a centred stick.
        EXPECT_EQ(released.stick.value_or(Vec2(9)), Vec2(0));
    }
    // Once released and reported, the keys leave the stick alone.
    engine::InputFrame idle;
    input.Poll(idle);
    EXPECT_FALSE(idle.stick.has_value());

    input.Handle(Key(SDLK_ESCAPE, true));
    input.Handle(Key(SDLK_BACKSPACE, true));
    engine::InputFrame back;
    input.Poll(back);
    // Both presses arrived between two polls, and they are counted rather than merged into one.
    EXPECT_EQ(back.backPresses, 2);
}

TEST(WindowInputTest, MouseIsThePointerWithYUp) {
    app::window::WindowInput input;
    input.SetScreen(720, 1.0f);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION; // no press yet: not a drag
    e.motion.x = 5;
    e.motion.y = 5;
    EXPECT_FALSE(input.Handle(e));
    // The event is a union, so it is cleared before the button fields are filled in over the
    // motion data.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 20;
    EXPECT_TRUE(input.Handle(e));
    // The button and y carry over from the press; only the type and x change.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.x = 110;
    EXPECT_TRUE(input.Handle(e));
    engine::InputFrame f;
    input.Poll(f);
    ASSERT_EQ(f.pointer.size(), 2u);
    EXPECT_EQ(f.pointer[0].action, engine::PointerAction::Press);
    // Window y counts down from the top, so 20 on a screen 720 high becomes 720 - 20 = 700.
    EXPECT_EQ(f.pointer[0].position, Vec2(100, 700));
    EXPECT_EQ(f.pointer[1].action, engine::PointerAction::Release);
    EXPECT_EQ(f.pointer[1].position, Vec2(110, 700));
}

} // namespace
