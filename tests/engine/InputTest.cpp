// Input refresh from a scripted source, pointer listeners and the on-screen
// joystick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/VirtualJoystick.hpp"

using namespace engine;

namespace {

// Drives the input system from a scripted source and checks what game code would then see. Each
// test queues events on the script, steps the world so that the refresh picks them up, and reads
// the result from InputSystem or VirtualJoystick. Pointer events pass through listeners in order,
// and the joystick works with what earlier listeners left unconsumed.
constexpr float kDt = 1.0f / 60;

// Reads the joystick in its per-frame hook, as game code does.
class StickReader : public Component {
public:
    // Borrowed, and dereferenced unchecked in OnFrame, so it has to be set before the first
    // world.Step.
    VirtualJoystick* joystick = nullptr;
    std::vector<Vec2> seen;
    void OnFrame() override { seen.push_back(joystick->Value()); }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { world.MakeCurrent(); }
    InputSystem& input() { return world.Service<InputSystem>(); }
    World world;
};

void ExpectVec(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

} // namespace

TEST_F(InputTest, ScriptedInputArrivesAtTheNextRefreshAndLastsItsFrame) {
    ScriptedInputSource& script = input().UseScript();
    EXPECT_EQ(&script, &input().UseScript());
    // The length of (3, 4) is 5, which gives (3/5, 4/5) = (0.6, 0.8).
    script.SetStick({3, 4}); // clamped to unit length
    script.Press({100, 200});
    script.PressBack();
    EXPECT_FALSE(input().PointerHeld());
    world.Step(kDt);
    ExpectVec(input().Stick(), {0.6f, 0.8f});
    EXPECT_TRUE(input().PointerPressed());
    EXPECT_TRUE(input().PointerHeld());
    EXPECT_EQ(input().PointerPosition(), Vec2(100, 200));
    EXPECT_TRUE(input().BackPressed());

    world.Step(kDt); // the stick stays, the one-frame events do not
    ExpectVec(input().Stick(), {0.6f, 0.8f});
    EXPECT_FALSE(input().PointerPressed());
    EXPECT_TRUE(input().PointerHeld());
    EXPECT_FALSE(input().BackPressed());

    script.Release({110, 210});
    script.ReleaseStick();
    world.Step(kDt);
    EXPECT_TRUE(input().PointerReleased());
    EXPECT_FALSE(input().PointerHeld());
    EXPECT_EQ(input().PointerPosition(), Vec2(110, 210));
    EXPECT_EQ(input().Stick(), Vec2(0));
}

TEST_F(InputTest, ListenersHearEventsInOrderUntilOneConsumesThem) {
    std::vector<std::string> heard;
    // The first listener consumes presses in the top half of the screen.
    input().AddPointerListener(
        [&](const PointerInput& e) {
            heard.push_back("late " + std::to_string(static_cast<int>(e.action)));
            return false;
        },
        50);
    // Lower order values are called first, so this listener hears events before the one registered
    // earlier with 50. Returning true, here for y above 960, keeps the event from later listeners.
    const int ui = input().AddPointerListener(
        [&](const PointerInput& e) {
            heard.push_back("ui " + std::to_string(static_cast<int>(e.action)));
            return e.position.y > 960;
        },
        0);
    ScriptedInputSource& script = input().UseScript();
    // One step delivers all of these. The tap becomes a press and a release at y = 1500, both
    // consumed by the first listener; the press at y = 100 is passed on to the second.
    script.Tap({10, 1500});
    script.Press({10, 100});
    world.Step(kDt);
    EXPECT_EQ(heard, (std::vector<std::string>{"ui 0", "ui 2", "ui 0", "late 0"}));

    heard.clear();
    input().RemovePointerListener(ui);
    // At y = 1500 the removed listener would have consumed this release.
    script.Release({10, 1500});
    world.Step(kDt);
    EXPECT_EQ(heard, (std::vector<std::string>{"late 2"}));
}

TEST_F(InputTest, FloatingJoystickMeasuresTheDragFromWhereItStarted) {
    auto* joystick = world.CreateObject("Joystick")->AddComponent<VirtualJoystick>();
    joystick->SetRadius(100);
    auto* reader = world.CreateObject("Player")->AddComponent<StickReader>();
    reader->joystick = joystick;
    ScriptedInputSource& script = input().UseScript();

    struct Step {
        PointerAction action;
        Vec2 position;
        Vec2 expected;
    };
    // With radius 100 the value is (position - press) / 100: (550 - 500) / 100 = 0.5 and (420 -
    // 500) / 100 = -0.8. The offset (300, 400) has length 500 and is cut to (0.6, 0.8).
    const Step steps[] = {
        {PointerAction::Press, {500, 500}, {0, 0}},
        {PointerAction::Move, {550, 500}, {0.5f, 0}},
        {PointerAction::Move, {500, 420}, {0, -0.8f}},
        {PointerAction::Move, {800, 900}, {0.6f, 0.8f}}, // past the rim: unit length
        {PointerAction::Release, {800, 900}, {0, 0}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.action));
        if (s.action == PointerAction::Press) script.Press(s.position);
        if (s.action == PointerAction::Move) script.Move(s.position);
        if (s.action == PointerAction::Release) script.Release(s.position);
        world.Step(kDt);
        ExpectVec(joystick->Value(), s.expected);
        ExpectVec(reader->seen.back(), s.expected); // refreshed before the frame hooks
    }
    EXPECT_FALSE(joystick->IsDragging());
}

TEST_F(InputTest, JoystickTakesOnlyWhatTheUiLeftAndFallsBackToTheStick) {
    auto* joystick = world.CreateObject("Joystick")->AddComponent<VirtualJoystick>();
    joystick->SetRadius(100);
    joystick->SetDeadZone(0.1f);
    input().AddPointerListener([](const PointerInput& e) { return e.position.x < 100; }, 0); // a button
    ScriptedInputSource& script = input().UseScript();

    script.Press({50, 50});
    // This move lies outside the button and is not consumed, yet it must not start a drag, because
    // the joystick never received the press.
    script.Move({150, 50});
    world.Step(kDt);
    EXPECT_FALSE(joystick->IsDragging());
    script.Release({150, 50});
    world.Step(kDt);

    script.SetStick({0, 0.05f}); // inside the dead zone
    world.Step(kDt);
    EXPECT_EQ(joystick->Value(), Vec2(0));
    script.SetStick({0, 0.7f});
    world.Step(kDt);
    ExpectVec(joystick->Value(), {0, 0.7f});

    // A fixed joystick takes presses near its centre only.
    joystick->SetFloating(false);
    joystick->SetCenter({400, 400});
    script.Press({700, 700});
    world.Step(kDt);
    EXPECT_FALSE(joystick->IsDragging());
    script.Release({700, 700});
    script.Press({420, 400});
    // Measured from the fixed centre: (450 - 400) / 100 = 0.5, where the press point would give
    // 0.3. The stick is still held at (0, 0.7), so the drag also takes precedence over it.
    script.Move({450, 400});
    world.Step(kDt);
    EXPECT_TRUE(joystick->IsDragging());
    ExpectVec(joystick->Value(), {0.5f, 0});

    // Switched off mid-drag: no value and no more listening.
    joystick->GetObject()->SetActive(false);
    EXPECT_FALSE(joystick->IsDragging());
    // Clears the fallback value, so a non-zero result could only come from the drag, which at x =
    // 480 would read 0.8.
    script.SetStick({0, 0});
    script.Move({480, 400});
    world.Step(kDt);
    EXPECT_EQ(joystick->Value(), Vec2(0));
}
