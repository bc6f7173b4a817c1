// Rectangles from anchors, pivots and parents; canvas scaling; world-space
// placement through a projection; following a world position.
#include <gtest/gtest.h>

#include "UiTestKit.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/WorldFollower.hpp"

using namespace engine;
using namespace uitest;

namespace {

// Layouts are built from the kit's MakeCanvas and MakeRect, and the screen rectangles, origins or
// scale factors that result are compared with values worked out by hand. Tests that place things
// in the world route positions through Flat, so the expected pixels follow from simple arithmetic.
// The table tests make a fresh World for each row, which keeps one row's screen size or objects
// out of the next; the others share the fixture's world and ui. Screen y grows upwards here, so a
// rectangle's x and y are its lower left corner.
class UiLayoutTest : public ::testing::Test {
protected:
    World world;
    // Initialised from world, so it must stay declared after it.
    UiSystem& ui = UiSystem::Of(world);
};

// A simple projection: one world unit is 100 pixels, the world origin at the screen centre.
std::optional<Vec2> Flat(const Vec3& p) {
    if (p.z < 0) return std::nullopt; // behind the camera
    // With a 1080 x 1920 screen, {5, 0, 0} lands on {1040, 960}. The screen size is not consulted,
    // so results stay the same when a test resizes the screen.
    return Vec2{540 + p.x * 100, 960 + p.y * 100};
}

} // namespace

TEST_F(UiLayoutTest, AnchorsPivotsAndParentsGiveScreenRects) {
    struct Case {
        const char* name;
        // Place reads as lower anchor, upper anchor, position, size and pivot; rows that leave the
        // pivot out are laid out about their centre.
        Place parent; // under a 1080 x 1920 canvas
        Place child;
        Rect want; // the child's screen rectangle
    };
    // Anchored to both corners with no extra size, so this parent coincides with the canvas.
    const Place full{{0, 0}, {1, 1}, {0, 0}, {0, 0}};
    // Size is the anchored span of the parent plus the given size: the insets row gets 1080 - 40
    // by 1920 - 40. The last row's parent spans y 100 to 300; its child hangs from the top edge by
    // a pivot at its own top, so it starts at 300 - 50 = 250.
    const Case cases[] = {
        {"centred fixed size", full, {{.5f, .5f}, {.5f, .5f}, {10, 20}, {200, 100}}, {450, 930, 200, 100}},
        {"stretched with insets", full, {{0, 0}, {1, 1}, {0, 0}, {-40, -40}}, {20, 20, 1040, 1880}},
        {"bottom-left pivot", full, {{0, 0}, {0, 0}, {30, 40}, {100, 50}, {0, 0}}, {30, 40, 100, 50}},
        {"top-right pivot", full, {{1, 1}, {1, 1}, {-10, -10}, {100, 100}, {1, 1}}, {970, 1810, 100, 100}},
        {"left half of a centred parent",
         {{.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 400}},
         {{0, 0}, {.5f, 1}, {0, 0}, {0, 0}},
         {340, 760, 200, 400}},
        {"top strip of an offset parent",
         {{0, 0}, {0, 0}, {100, 100}, {300, 200}, {0, 0}},
         {{0, 1}, {1, 1}, {0, 0}, {0, 50}, {.5f, 1}},
         {100, 250, 300, 50}},
    };
    for (const auto& c : cases) {
        World w;
        Object* canvas = MakeCanvas(w, "Canvas");
        Object* parent = MakeRect(w, "Parent", canvas, c.parent);
        Object* child = MakeRect(w, "Child", parent, c.child);
        ExpectRect(child->GetComponent<RectTransform>()->ScreenRect(), c.want, c.name);
    }
}

TEST_F(UiLayoutTest, ScaleAndPositionOfTheTransformApplyAboutThePivot) {
    Object* canvas = MakeCanvas(world, "Canvas");
    Object* panel = MakeRect(world, "Panel", canvas, {{.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 200}});
    Object* dot = MakeRect(world, "Dot", panel, {{1, 1}, {1, 1}, {0, 0}, {20, 20}});
    // The panel's corner moves from {640, 1060} to {590, 1010}. The dot is centred on that corner
    // and halves to 10 x 10, hence {585, 1005}.
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The panel shrinks about its centre; its child shrinks with it and moves in.
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), {490, 910, 100, 100});
    ExpectRect(dot->GetComponent<RectTransform>()->ScreenRect(), {585, 1005, 10, 10});
    // The move is measured in the parent's units, so the panel's own half scale does not shrink
    // it: 490 becomes 500.
    panel->GetTransform().SetLocalPosition({10, 0, 0});
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), {500, 910, 100, 100});
}

TEST_F(UiLayoutTest, CanvasScalesFromTheReferenceResolution) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // Match 0 takes the width ratio and 1 the height ratio, 1080 / 1920 = 0.5625. Between them the
    // blend is geometric: at 0.5 the square screen gives sqrt(1 x 0.5625) = 0.75, where a plain
    // average would give 0.78.
    const Case cases[] = {
        {{1080, 1920}, 0, 1},
        {{540, 960}, 0, 0.5f},
        {{1080, 1080}, 0, 1},
        {{1080, 1080}, 1, 0.5625f},
        {{1080, 1080}, 0.5f, 0.75f},
        // A landscape window blends towards the height whatever the portrait match says.
        {{1280, 720}, 0.5f, 0.5f},
        {{1280, 720}, 0, 0.5f},
        {{1920, 1080}, 0.5f, 0.75f},
    };
    for (const auto& c : cases) {
        World w;
        UiSystem::Of(w).SetScreenSize(c.screen);
        Object* canvas = MakeCanvas(w, "Canvas");
        canvas->GetComponent<Canvas>()->SetMatchWidthOrHeight(c.match);
        // Anchor and pivot both sit in the lower left corner, so the scale changes the box's size
        // but not its position.
        Object* box = MakeRect(w, "Box", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), c.scale, 1e-4f);
        ExpectRect(box->GetComponent<RectTransform>()->ScreenRect(), {0, 0, 100 * c.scale, 100 * c.scale});
        // The canvas itself covers the screen whatever its scale.
        ExpectRect(FrameOf(*canvas).ScreenRect(), {0, 0, c.screen.x, c.screen.y});
    }
}

TEST_F(UiLayoutTest, AWorldSpaceCanvasKeepsItsPixelSizeUnlessItScalesWithTheScreen) {
    struct Case {
        Vec2 screen;
        bool withScreen;
        float scale;
    };
    // With screen scaling on, the set factor 2 is multiplied by the screen's ratio to the 540 x
    // 960 reference: 1080 x 1920 is twice that, giving 4.
    const Case cases[] = {
        {{1080, 1920}, false, 2}, {{1280, 720}, false, 2}, {{540, 960}, true, 2},
        {{1080, 1920}, true, 4},  {{1280, 720}, true, 2},  {{1920, 1080}, true, 3},
    };
    for (const auto& c : cases) {
        World w;
        UiSystem::Of(w).SetScreenSize(c.screen);
        auto* canvas = MakeCanvas(w, "Board")->GetComponent<Canvas>();
        canvas->SetRenderMode(RenderMode::WorldSpace);
        canvas->SetReferenceResolution({540, 960});
        canvas->SetScaleFactor(2);
        canvas->SetScaleWithScreen(c.withScreen);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(UiLayoutTest, WorldSpaceCanvasSitsAtItsProjectedPosition) {
    ui.SetWorldToScreen(Flat);
    Object* board = MakeCanvas(world, "Board");
    board->GetComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    board->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
    board->GetTransform().SetPosition({5, 0, 0});
    Object* bar = MakeRect(world, "Bar", board, {{0, 0}, {1, 0}, {0, 0}, {0, 20}, {.5f, 0}});
    ExpectRect(FrameOf(*board).ScreenRect(), {940, 910, 200, 100});
    ExpectRect(bar->GetComponent<RectTransform>()->ScreenRect(), {940, 910, 200, 20});

    // A child placed by world position moves by its projected offset.
    Object* bubble = MakeRect(world, "Bubble", board, {{.5f, .5f}, {.5f, .5f}, {0, 0}, {50, 50}});
    bubble->GetTransform().SetPosition({5, 3, 0});
    // Three units above the board's {5, 0, 0} is 300 pixels, so 960 becomes 1260.
    EXPECT_EQ(bubble->GetComponent<RectTransform>()->ScreenCenter(), Vec2(1040, 1260));

    // Out of view: not on screen at all.
    board->GetTransform().SetPosition({5, 0, -1});
    // The bar itself was not moved; it is hidden because its canvas is behind the view.
    EXPECT_FALSE(FrameOf(*bar).visible);
    // Gives the board something to draw, so the later count of 1 shows that the empty list came
    // from visibility.
    board->AddComponent<Image>();
    EXPECT_TRUE(ui.DrawList().empty());
    board->GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(ui.DrawList().size(), 1u);
    ui.SetWorldToScreen(nullptr);
    EXPECT_TRUE(ui.DrawList().empty()); // no projection and no camera

    // Without a projection of its own the UI projects through the main camera.
    Object* eye = world.CreateObject("Main Camera");
    eye->SetTag("MainCamera");
    // Set back along z so that the board at z 0 is in front of the camera.
    eye->GetTransform().SetPosition({0, 0, -10});
    auto* cam = eye->AddComponent<Camera>();
    const auto expected = cam->WorldToScreen({5, 0, 0}, ui.ScreenSize());
    ASSERT_TRUE(expected);
    EXPECT_EQ(FrameOf(*board).origin, *expected);
    EXPECT_EQ(ui.DrawList().size(), 1u);
}

TEST_F(UiLayoutTest, ScreenElementsFollowWorldTargets) {
    ui.SetWorldToScreen(Flat);
    Object* canvas = MakeCanvas(world, "Canvas");
    Object* label = MakeRect(world, "Label", canvas, {{0, 0}, {0, 0}, {0, 0}, {80, 40}, {.5f, 0}});
    auto* rt = label->GetComponent<RectTransform>();
    // The projection is passed in directly here, while the WorldFollower below is given none and
    // relies on the one set on ui.
    ASSERT_TRUE(FollowWorldPosition(*rt, {1, 2, 0}, Flat));
    EXPECT_EQ(rt->Frame().origin, Vec2(640, 1160));
    EXPECT_FALSE(FollowWorldPosition(*rt, {1, 2, -5}, Flat)); // behind: stays
    EXPECT_EQ(rt->Frame().origin, Vec2(640, 1160));

    Object* target = world.CreateObject("Cow");
    auto* follower = label->AddComponent<WorldFollower>();
    follower->SetTarget(target);
    follower->SetOffset({0, 1, 0});
    target->GetTransform().SetPosition({-2, 0, 0});
    // The follower repositions the label during a step, so the target must be moved before it.
    world.Step(1.0f / 60);
    EXPECT_TRUE(follower->OnScreen());
    // Target plus offset is {-2, 1, 0}, which Flat maps to {340, 1060}.
    EXPECT_EQ(rt->Frame().origin, Vec2(340, 1060));
    // Half-scaled screen: the follower still lands on the projected point.
    ui.SetScreenSize({540, 960});
    target->GetTransform().SetPosition({0, 0, 0});
    world.Step(1.0f / 60);
    // The canvas scale is now 0.5, yet the origin is still in screen pixels: a position written
    // without allowing for that scale would miss this point.
    EXPECT_EQ(rt->Frame().origin, Vec2(540, 1060));
}
