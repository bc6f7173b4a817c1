// Hit testing in drawing order, pointer press/release/click routing, buttons
// by path, press transitions, toggles and toggle groups.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiTestKit.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/ToggleGroup.hpp"

using namespace engine;
using namespace uitest;

namespace {

// Anchors and pivot sit at the middle of the parent, so on the 1080 x 1920 screen this is a
// 200-pixel square around kMid.
const Place kCentre{{.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 200}};
const Vec2 kMid{540, 960};

// Writes down each press and release it is given, with the name of the object under the pointer at
// that moment. That object can differ from the one carrying this component, which is what the
// release test relies on.
class PressRecorder : public Component, public IPointerPressHandler, public IPointerReleaseHandler {
public:
    // Kept in order of arrival. Tests compare the whole list, so an event too many fails just like
    // a missing one.
    std::vector<std::string> events;
    void OnPress(const PointerEvent& e) override {
        // A null hitObject is written as "-", the same mark HitName uses for no hit.
        events.push_back("press " + (e.hitObject ? e.hitObject->Name() : std::string("-")));
    }
    void OnRelease(const PointerEvent& e) override {
        events.push_back("release " + (e.hitObject ? e.hitObject->Name() : std::string("-")));
    }
};

class UiPointerTest : public ::testing::Test {
protected:
    // Captured log lines outlive a single test, so they are dropped here; otherwise a search of
    // the log could match an earlier test's message.
    void SetUp() override { Log::ClearCaptured(); }
    std::string HitName(Vec2 p = kMid) {
        Graphic* g = ui.Raycast(p);
        return g ? g->GetObject()->Name() : "-";
    }
    // Puts the Button on the same object as an Image, which gives the pointer something to hit.
    // The listener keeps the raw clicks pointer, so the counter must live as long as the button
    // can be clicked.
    Button* MakeButton(const char* name, Object* parent, int* clicks, const Place& p = kCentre) {
        Object* o = MakeImage(world, name, parent, p);
        auto* b = o->AddComponent<Button>();
        clickListeners.push_back(b->onClick.Connect([clicks] { ++*clicks; }));
        return b;
    }
    // Holds the connections until the fixture goes. Members are destroyed in reverse order, so
    // these outlive world.
    std::vector<Connection> clickListeners;
    World world;
    // Bound to world's own UiSystem, so it has to be declared after world.
    UiSystem& ui = UiSystem::Of(world);
};

} // namespace

TEST_F(UiPointerTest, HitTestingFollowsDrawingOrderAndSkipsWhatCannotBeHit) {
    struct Case {
        const char* name;
        // Changes the finished scene in one respect before the raycast; the arguments are the two
        // canvases and then their images.
        std::function<void(Object* low, Object* high, Object* a, Object* b)> setup;
        const char* hit;
    };
    // Two canvases (orders 0 and 10), each with one image over the centre; A
    // under the low canvas, B under the high one.
    const Case cases[] = {
        {"higher order on top", [](Object*, Object*, Object*, Object*) {}, "B"},
        {"orders swapped",
         [](Object* low, Object*, Object*, Object*) { low->GetComponent<Canvas>()->SetSortingOrder(20); },
         "A"},
        {"top image not a raycast target",
         [](Object*, Object*, Object*, Object* b) { b->GetComponent<Image>()->SetRaycastTarget(false); },
         "A"},
        {"top image switched off", [](Object*, Object*, Object*, Object* b) { b->SetActive(false); }, "A"},
        {"top image disabled",
         [](Object*, Object*, Object*, Object* b) { b->GetComponent<Image>()->SetEnabled(false); }, "A"},
        {"top canvas disabled",
         [](Object*, Object* high, Object*, Object*) { high->GetComponent<Canvas>()->SetEnabled(false); },
         "A"},
        {"top group lets raycasts through",
         [](Object*, Object* high, Object*, Object*) {
             // Turning off raycast blocking on the canvas covers B beneath it too. The next case
             // shows that alpha 0 alone does not: an invisible image can still be hit.
             high->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         },
         "A"},
        {"top group only transparent",
         [](Object*, Object* high, Object*, Object*) { high->AddComponent<CanvasGroup>()->SetAlpha(0); },
         "B"},
        {"world-space canvas draws under overlays",
         [](Object*, Object* high, Object*, Object*) {
             high->GetComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
             // A world-space canvas is given its size here, in world units; with the projection
             // installed below, one unit is one pixel.
             high->GetComponent<RectTransform>()->SetSizeDelta({1080, 1920});
         },
         "A"},
        {"nothing left",
         [](Object* low, Object* high, Object*, Object*) { low->SetActive(false), high->SetActive(false); },
         "-"},
    };
    // Each case builds its own world, so a switched-off canvas or a changed order cannot leak into
    // the next one.
    for (const auto& c : cases) {
        World w;
        // Maps the world origin to kMid and ignores depth. It matters to the world-space case,
        // whose canvas needs a projection to land on the screen.
        UiSystem::Of(w).SetWorldToScreen([](const Vec3& p) {
            return std::optional<Vec2>(Vec2{540 + p.x, 960 + p.y});
        });
        Object* low = MakeCanvas(w, "Low", 0);
        Object* high = MakeCanvas(w, "High", 10);
        Object* a = MakeImage(w, "A", low, kCentre);
        Object* b = MakeImage(w, "B", high, kCentre);
        // The higher canvas comes first in the hierarchy: order, not creation, decides.
        high->GetTransform().SetAsFirstSibling();
        // Runs after the reordering, so a case that changes the sorting order works against a
        // hierarchy that already disagrees with it.
        c.setup(low, high, a, b);
        Graphic* g = UiSystem::Of(w).Raycast(kMid);
        EXPECT_EQ(g ? g->GetObject()->Name() : "-", c.hit) << c.name;
    }
}

TEST_F(UiPointerTest, LaterSiblingsAndNestedCanvasesDrawOnTop) {
    Object* canvas = MakeCanvas(world, "Canvas");
    Object* first = MakeImage(world, "First", canvas, kCentre);
    MakeImage(world, "Second", canvas, kCentre);
    EXPECT_EQ(HitName(), "Second");
    // Both images cover the same square in the same canvas, so sibling order alone decides, and
    // moving First to the end puts it on top without recreating it.
    first->GetTransform().SetAsLastSibling();
    EXPECT_EQ(HitName(), "First");
    // A child draws over its parent.
    MakeImage(world, "Child", first, {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    EXPECT_EQ(HitName(), "Child");

    // A nested canvas that overrides sorting leaves its parent's order; one that
    // does not stays part of it.
    Object* other = MakeCanvas(world, "Other", 5);
    MakeImage(world, "OtherImage", other, kCentre);
    EXPECT_EQ(HitName(), "OtherImage");
    // Order 0 and no override: Nested is drawn with Canvas, so its image stays below Other at
    // order 5.
    Object* nested = MakeCanvas(world, "Nested", 0, canvas);
    MakeImage(world, "NestedImage", nested, kCentre);
    EXPECT_EQ(HitName(), "OtherImage");
    nested->GetComponent<Canvas>()->SetOverrideSorting(true);
    // 6 is just above Other's 5. The order counts on its own only because the override was
    // switched on first.
    nested->GetComponent<Canvas>()->SetSortingOrder(6);
    EXPECT_EQ(HitName(), "NestedImage");

    // The drawing list is bottom first: Canvas's own content, Other, Nested.
    std::vector<std::string> names;
    for (const auto& item : ui.DrawList())
        names.push_back(item.object->Name());
    // Second precedes First because of the earlier move, and Child follows its parent. The
    // canvases have no graphic of their own and add no entries.
    EXPECT_EQ(names, (std::vector<std::string>{"Second", "First", "Child", "OtherImage", "NestedImage"}));
}

TEST_F(UiPointerTest, MasksClipChildrenOutsideThem) {
    Object* canvas = MakeCanvas(world, "Canvas");
    Object* view = MakeRect(world, "View", canvas, kCentre); // 440..640 x 860..1060
    view->AddComponent<RectMask>();
    MakeImage(world, "Cell", view, {{.5f, .5f}, {.5f, .5f}, {0, 150}, {200, 200}}); // 1010..1210 in y
    // y 1030 lies in both the view (up to 1060) and the cell (from 1010). The next point, 1100, is
    // still inside the cell but outside the view.
    EXPECT_EQ(HitName({540, 1030}), "Cell");
    EXPECT_EQ(HitName({540, 1100}), "-"); // the cell's part above the view
    const auto items = ui.DrawList();
    // View has a rect and a mask but no graphic, so Cell is the only entry. The assert also guards
    // the indexing below.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].clipped);
    // The clip is the mask's whole rect as x, y, width, height, not its overlap with the cell,
    // which would be only 50 high.
    EXPECT_EQ(items[0].clip, Rect(440, 860, 200, 200));
}

TEST_F(UiPointerTest, ButtonsClickedByPathFireOnceUnlessBlocked) {
    struct Case {
        const char* name;
        std::function<void(World&, Object* canvas, Button* button)> setup;
        // What ClickPath returns: whether the pointer got to the button. It is kept apart from
        // clicks because a button that is not interactable is still hit and still covers what lies
        // below, yet fires nothing.
        bool reached;
        int clicks;
    };
    const Case cases[] = {
        {"plain", [](World&, Object*, Button*) {}, true, 1},
        {"overlay above it",
         [](World& w, Object*, Button*) { MakeImage(w, "Overlay", MakeCanvas(w, "Top", 1)); }, false, 0},
        {"overlay that lets raycasts through",
         [](World& w, Object*, Button*) {
             MakeImage(w, "Overlay", MakeCanvas(w, "Top", 1))->GetComponent<Image>()->SetRaycastTarget(false);
         },
         true, 1},
        {"group not interactable",
         [](World&, Object* canvas, Button*) { canvas->AddComponent<CanvasGroup>()->SetInteractable(false); },
         true, 0},
        {"group blocks no raycasts",
         [](World&, Object* canvas, Button*) {
             // Unlike the non-interactable group, this one takes the button out of hit testing, so
             // the click does not even reach it.
             canvas->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         },
         false, 0},
        {"button not interactable", [](World&, Object*, Button* b) { b->SetInteractable(false); }, true, 0},
        {"button component disabled", [](World&, Object*, Button* b) { b->SetEnabled(false); }, true, 0},
        {"hidden", [](World&, Object*, Button* b) { b->GetObject()->SetActive(false); }, false, 0},
        {"inner group switch wins over outer",
         [](World&, Object* canvas, Button* b) {
             canvas->AddComponent<CanvasGroup>()->SetInteractable(false);
             // The button's own group stops the search for parent groups, so the canvas's switch
             // no longer applies to it.
             b->GetObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         true, 1},
    };
    for (const auto& c : cases) {
        World w;
        int clicks = 0;
        Object* canvas = MakeCanvas(w, "Canvas");
        // Stretched over the whole canvas and without a graphic, so it adds a level to the path
        // but cannot catch the pointer itself.
        Object* popup = MakeRect(w, "Popup", canvas, {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
        Object* o = MakeImage(w, "BtnClose", popup, kCentre);
        auto* b = o->AddComponent<Button>();
        const Connection heard = b->onClick.Connect([&clicks] { ++clicks; });
        c.setup(w, canvas, b);
        EXPECT_EQ(ClickPath(w, "Canvas/Popup/BtnClose"), c.reached) << c.name;
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
    World w;
    // An unknown path is answered with false, not with an exception.
    EXPECT_FALSE(ClickPath(w, "No/Such/Path"));
}

TEST_F(UiPointerTest, ClickNeedsPressAndReleaseOnTheSameTargetWithoutADrag) {
    Object* canvas = MakeCanvas(world, "Canvas");
    int left = 0, right = 0;
    // Left spans x 240..440 and Right 640..840, so l and r are their centres and the buttons do
    // not overlap.
    MakeButton("Left", canvas, &left, {{.5f, .5f}, {.5f, .5f}, {-200, 0}, {200, 200}});
    MakeButton("Right", canvas, &right, {{.5f, .5f}, {.5f, .5f}, {200, 0}, {200, 200}});
    const Vec2 l{340, 960}, r{740, 960};

    EXPECT_TRUE(ui.PointerDown(l)); // on the UI: an input listener would consume it
    EXPECT_TRUE(ui.PointerUp(r));   // released on another button
    // The counters only go up, so a sum of 0 means that neither button fired.
    EXPECT_EQ(left + right, 0);
    EXPECT_FALSE(ui.PointerDown({50, 50})); // not on the UI: left to the game (the joystick)
    EXPECT_FALSE(ui.PointerMove(l));
    // The press decides who owns the gesture: it began off the UI, so moving over Left and letting
    // go there is still not consumed and clicks nothing.
    EXPECT_FALSE(ui.PointerUp(l));
    EXPECT_EQ(left, 0);

    ui.PointerDown(l);
    ui.PointerMove(l + Vec2{4, 0}); // a jitter below the drag threshold
    ui.PointerUp(l + Vec2{4, 0});
    EXPECT_EQ(left, 1);

    // A child image without handlers passes the click to the button above it.
    MakeImage(world, "Icon", world.FindObject("Canvas/Right"), {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    // Icon fills Right and is drawn over it, so the raycast finds Icon first and the search for a
    // handler then climbs to the parent.
    ui.PointerDown(r);
    ui.PointerUp(r);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(HitName(r), "Icon");
}

TEST_F(UiPointerTest, ReleaseGoesToThePressedObjectWherePointerIsLetGo) {
    Object* canvas = MakeCanvas(world, "Canvas");
    Object* pad = MakeImage(world, "Pad", canvas, kCentre);
    auto* rec = pad->AddComponent<PressRecorder>();
    // Anchored and pivoted at the bottom left corner, it covers 0..100 on both axes, so {50, 50}
    // hits it and misses Pad.
    MakeImage(world, "Elsewhere", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    ui.PointerDown(kMid);
    EXPECT_TRUE(ui.IsPointerDown());
    EXPECT_EQ(ui.PressedObject(), pad);
    // The recorder on Pad gets this release because Pad took the press, while hitObject names what
    // is under the pointer now. Widgets can thus end their pressed state wherever the pointer goes
    // up.
    ui.PointerUp({50, 50});
    ui.PointerDown({50, 50}); // not a press of the pad
    ui.PointerUp({50, 50});
    EXPECT_EQ(rec->events, (std::vector<std::string>{"press Pad", "release Elsewhere"}));

    // A switched-off handler hears nothing; a cancelled press still releases.
    rec->events.clear();
    ui.PointerDown(kMid);
    // Cancelling has no position to test, so the release arrives with a null hitObject and is
    // recorded as "release -".
    ui.CancelPointer();
    rec->SetEnabled(false);
    // The recorder is disabled by now, so this press and release must add nothing to the list.
    ui.PointerDown(kMid);
    ui.PointerUp(kMid);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"press Pad", "release -"}));
}

TEST_F(UiPointerTest, PressTransitionsScaleAndTint) {
    Object* canvas = MakeCanvas(world, "Canvas");
    int clicks = 0;
    Button* b = MakeButton("Btn", canvas, &clicks);
    // A scale other than 1 shows that the pressed scale multiplies the button's own: 2 * 0.5 = 1,
    // and release must return to 2, not to 1.
    b->GetTransform().SetLocalScale({2, 2, 2});
    b->SetTransition(ButtonTransition::ColorTintAndScale);
    b->SetPressedScale(0.5f);
    auto* img = b->GetComponent<Image>();
    ASSERT_TRUE(PressPath(world, "Canvas/Btn"));
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(b->GetTransform().LocalScale(), Vec3(1, 1, 1));
    // The transition writes a separate tint.
    EXPECT_EQ(img->Tint(), b->PressedColor());
    EXPECT_EQ(img->GetColor(), Color::White()); // its own colour is left alone
    ASSERT_TRUE(ReleasePath(world, "Canvas/Btn"));
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(b->GetTransform().LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(img->Tint(), b->NormalColor());
    EXPECT_EQ(clicks, 1);

    // Switched off while held: the scale comes back at once.
    PressPath(world, "Canvas/Btn");
    b->GetObject()->SetActive(false);
    EXPECT_EQ(b->GetTransform().LocalScale(), Vec3(2, 2, 2));
    b->GetObject()->SetActive(true);
    // The press was never released, so it is dropped here to let the next PressPath start from a
    // free pointer.
    ui.CancelPointer();

    b->SetInteractable(false);
    // The disabled colour shows as soon as the switch changes, with no pointer event needed.
    EXPECT_EQ(img->Tint(), b->DisabledColor());
    PressPath(world, "Canvas/Btn");
    EXPECT_FALSE(b->IsPressed());
    ui.CancelPointer();

    b->SetInteractable(true);
    b->SetTransition(ButtonTransition::None);
    PressPath(world, "Canvas/Btn");
    EXPECT_EQ(b->GetTransform().LocalScale(), Vec3(2, 2, 2));
    // With no transition the tint goes back to white, which clears the colour left by the tinting
    // mode.
    EXPECT_EQ(img->Tint(), Color::White());
    ReleasePath(world, "Canvas/Btn");
    // One click from the first release and one from this one; the two cancelled presses added
    // none.
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiPointerTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    Object* canvas = MakeCanvas(world, "Canvas");
    int clicks = 0;
    Button* b = MakeButton("Btn", canvas, &clicks);
    // Connected between the two counting listeners, so a call that stopped at the exception would
    // leave clicks at 1 instead of 1 + 10 = 11.
    const Connection failing = b->onClick.Connect([] { throw std::runtime_error("listener broke"); });
    Connection tens = b->onClick.Connect([&clicks] { clicks += 10; });
    ClickPath(world, "Canvas/Btn");
    EXPECT_EQ(clicks, 11);
    EXPECT_TRUE(Log::Contains("listener broke", LogLevel::Error));
    tens.Disconnect();
    // Removes the remaining listeners although the test still holds their Connection objects, so
    // the second click leaves the count at 11.
    b->onClick.DisconnectAll();
    ClickPath(world, "Canvas/Btn");
    EXPECT_EQ(clicks, 11);
}

TEST_F(UiPointerTest, TogglesFlipAndGroupsKeepOneOn) {
    Object* canvas = MakeCanvas(world, "Canvas");
    Object* tabs = MakeRect(world, "Tabs", canvas, {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    auto* group = tabs->AddComponent<ToggleGroup>();
    std::vector<std::string> changes;
    std::vector<Connection> toggleListeners;
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Tab" + std::to_string(i);
        Object* o =
            MakeImage(world, name.c_str(), tabs, {{.5f, .5f}, {.5f, .5f}, {-300.f + 300 * i, 0}, {200, 200}});
        // Stretched over its tab as a child, the check mark is on top while shown, so a click on
        // it has to climb to the toggle.
        Object* check = MakeImage(world, "Check", o, {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
        auto* toggle = o->AddComponent<Toggle>();
        toggle->SetGraphic(check->GetComponent<Image>());
        toggle->SetGroup(group);
        // The name is captured by value because the loop's string is gone when the listener runs;
        // changes outlives the loop and is taken by reference.
        toggleListeners.push_back(toggle->onValueChanged.Connect(
            [&changes, name](bool on) { changes.push_back(name + (on ? "+" : "-")); }));
        t.push_back(toggle);
    }
    world.Step(1.0f / 60); // the group starts: with none on, the first is turned on
    EXPECT_TRUE(t[0]->IsOn());
    EXPECT_TRUE(t[0]->GetGraphic()->Enabled());
    EXPECT_FALSE(t[1]->GetGraphic()->Enabled());

    // Drops what was reported while the group chose its first toggle, so the next check sees this
    // click only.
    changes.clear();
    EXPECT_TRUE(ClickPath(world, "Canvas/Tabs/Tab2"));
    // The group switches the old toggle off before the new one is reported on.
    EXPECT_EQ(changes, (std::vector<std::string>{"Tab0-", "Tab2+"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{t[2]});

    changes.clear();
    ClickPath(world, "Canvas/Tabs/Tab2"); // the one that is on stays on
    // The rule holds for code as well as clicks: the group refuses to lose its last active toggle
    // and reports no change.
    t[2]->SetIsOn(false);
    EXPECT_TRUE(t[2]->IsOn());
    EXPECT_TRUE(changes.empty());

    group->SetAllowSwitchOff(true);
    ClickPath(world, "Canvas/Tabs/Tab2");
    EXPECT_FALSE(group->AnyTogglesOn());
    t[1]->SetIsOnWithoutNotify(true);
    // Only the click on Tab2 was reported; Tab1 was switched on quietly.
    EXPECT_EQ(changes, (std::vector<std::string>{"Tab2-"}));
    t[1]->SetInteractable(false);
    ClickPath(world, "Canvas/Tabs/Tab1");
    // The group would now allow switching off, so it is the missing interactable flag that keeps
    // Tab1 on.
    EXPECT_TRUE(t[1]->IsOn());

    // A toggle without a group flips freely.
    Object* free = MakeImage(world, "Free", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    auto* solo = free->AddComponent<Toggle>();
    ClickPath(world, "Canvas/Free");
    ClickPath(world, "Canvas/Free");
    // An odd number of clicks from off: on, off, on.
    ClickPath(world, "Canvas/Free");
    EXPECT_TRUE(solo->IsOn());
}
