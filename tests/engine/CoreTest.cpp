// Objects, components, hooks, handles, routines and the frame loop.
//
// In this order: hooks and their order; creation, destruction and handles;
// hook faults; finding by type; parenting and kept world poses; component
// lookups; routines and delayed calls; fixed steps; services by priority;
// a world kept in a static at process exit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

using namespace engine;

namespace {

// Shared sink for the hooks of the test components. It is null outside a running CoreTest fixture,
// so a hook that fires then, as during the teardown of a world, notes nothing instead of writing
// to a vector that may be gone.
std::vector<std::string>* g_events = nullptr;
void Note(const std::string& s) {
    if (g_events) g_events->push_back(s);
}

// Turns hook calls into "label.hook" strings, so one vector comparison checks which hooks ran, how
// often and in what order.
class Recorder : public Component {
public:
    std::string label = "r";
    void OnCreated() override { Note(label + ".created"); }
    void OnActivate() override { Note(label + ".activate"); }
    void OnDeactivate() override { Note(label + ".deactivate"); }
    void OnStart() override { Note(label + ".start"); }
    void OnFrame() override { Note(label + ".frame"); }
    void OnDestroyed() override { Note(label + ".destroyed"); }
};

// The count goes up before the throw, so it tells how often the hook was entered although the call
// does not return normally.
class Thrower : public Component {
public:
    int frames = 0;
    void OnFrame() override {
        ++frames;
        throw std::runtime_error("boom");
    }
};

// Has no hooks and no state: it is there to be looked up by type without adding events.
class Plain : public Component {};

class CoreTest : public ::testing::Test {
protected:
    // The captured log is emptied so that Log::Contains cannot be satisfied by a message an
    // earlier test left behind.
    void SetUp() override {
        g_events = &events;
        Log::ClearCaptured();
    }
    // Runs before the members are destroyed, so the hooks that the world's destructor may fire
    // find a null sink.
    void TearDown() override { g_events = nullptr; }
    std::vector<std::string> events;
    // Declared after events and therefore destroyed before it.
    World world;
};

} // namespace

TEST_F(CoreTest, HooksRunInOrderAndStartWaitsForTheFrame) {
    Object* o = world.CreateObject("A");
    auto* r = o->AddComponent<Recorder>();
    // The object is active, so both hooks run inside AddComponent. OnStart is still missing
    // because it waits for a step.
    EXPECT_EQ(events, (std::vector<std::string>{"r.created", "r.activate"}));
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    // The first step adds start and then frame, the second only another frame: start runs once and
    // comes before the first frame hook.
    EXPECT_EQ(events, (std::vector<std::string>{"r.created", "r.activate", "r.start", "r.frame", "r.frame"}));
    EXPECT_TRUE(r->IsStarted());
}

namespace {
// Notes its label each frame and runs its one-shot action there.
class Actor : public Component {
public:
    std::string label;
    std::function<void()> act;
    void OnFrame() override {
        // Noted before the action runs, so the label stands in the order even when the action
        // switches this component off.
        Note(label);
        // The action is moved into a local first, so it may assign a new act without destroying
        // the function that is being called.
        if (auto a = std::move(act)) {
            // A moved-from std::function may hold anything, so it is emptied explicitly. Otherwise
            // the action could run again in the next frame.
            act = nullptr;
            a();
        }
    }
};
} // namespace

TEST_F(CoreTest, FrameHooksKeepTheOrderComponentsWereAddedInAsTheyAreSwitchedOffAndOn) {
    std::vector<Actor*> a;
    for (const char* label : {"A", "B", "C", "D", "E"}) {
        a.push_back(world.CreateObject(label)->AddComponent<Actor>());
        a.back()->label = label;
    }
    // Clears the sink, runs one step and returns a copy of the events, so each expectation sees
    // the labels of exactly one frame.
    auto frame = [&] {
        events.clear();
        world.Step(1.0f / 60);
        return events;
    };
    using Labels = std::vector<std::string>;
    EXPECT_EQ(frame(), (Labels{"A", "B", "C", "D", "E"}));
    // B goes off through its object and D through its own enabled flag, since both switches must
    // take a component out of the frame order and later give it back its place.
    a[1]->GetObject()->SetActive(false);
    a[3]->SetEnabled(false);
    EXPECT_EQ(frame(), (Labels{"A", "C", "E"}));
    // Switched on during the frame: what comes later in the order runs in it,
    // what came before waits; one switched off later does not run.
    Actor* late = nullptr;
    // Runs in C's turn. B's turn is over, so it waits for the next frame; D is still to come and
    // runs; E loses its turn. That gives A, C, D, and then A, B, C, D, F.
    a[2]->act = [&] {
        a[1]->GetObject()->SetActive(true);
        a[3]->SetEnabled(true);
        a[4]->GetObject()->SetActive(false);
        // Added in mid-frame, F gets no turn in that frame although its place is after C. It first
        // runs in the next one, at the end of the order.
        late = world.CreateObject("F")->AddComponent<Actor>();
        late->label = "F";
    };
    EXPECT_EQ(frame(), (Labels{"A", "C", "D"}));
    EXPECT_EQ(frame(), (Labels{"A", "B", "C", "D", "F"}));
    // Back on, it keeps its place before the one added after it; switched off
    // and on again within the frame, before its turn or in it, it runs once.
    a[4]->GetObject()->SetActive(true);
    // A acts first, so C and E are switched off and on again before their turns, one through the
    // object and the other through the component.
    a[0]->act = [&] {
        a[2]->GetObject()->SetActive(false);
        a[2]->GetObject()->SetActive(true);
        a[4]->SetEnabled(false);
        a[4]->SetEnabled(true);
    };
    // D toggles its own object while its hook is running. Being put back into the order must not
    // give it a second turn in the same frame.
    a[3]->act = [&] {
        a[3]->GetObject()->SetActive(false);
        a[3]->GetObject()->SetActive(true);
    };
    EXPECT_EQ(frame(), (Labels{"A", "B", "C", "D", "E", "F"}));
    // Destroyed during the frame: it goes at the frame's end, and the rest keep their order.
    a[1]->act = [&] { world.Destroy(a[3]->GetObject()); };
    // B asks for D's destruction before D's turn, yet D still runs in this frame; it is missing
    // only from the next.
    EXPECT_EQ(frame(), (Labels{"A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(frame(), (Labels{"A", "B", "C", "E", "F"}));
}

TEST_F(CoreTest, CreationWaitsForFirstActivationAndFollowsTheHierarchy) {
    Object* parent = world.CreateObject("P");
    parent->SetActive(false);
    Object* child = world.CreateObject("C", parent);
    // The child's own flag is on but its parent is off, so adding the component runs no hook, not
    // even OnCreated.
    child->AddComponent<Recorder>();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    // Switching the parent on reaches the child, and the postponed creation hook runs first,
    // followed by activation.
    EXPECT_EQ(events, (std::vector<std::string>{"r.created", "r.activate"}));
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true); // the child's own flag is still off
    // The last event is the one from switching the child itself off. Toggling the parent
    // afterwards added neither an activation nor a second deactivation.
    EXPECT_EQ(events.back(), "r.deactivate");
    EXPECT_FALSE(child->ActiveInHierarchy());
}

TEST_F(CoreTest, DestructionIsDeferredAndRefsTestAbsentAfterwards) {
    Object* o = world.CreateObject("A");
    Ref<Recorder> ref = o->AddComponent<Recorder>();
    Ref<Object> oref = o;
    world.Destroy(o);
    world.Destroy(o); // harmless
    // Destroy only marks the object, so the reference still tests true until the step carries the
    // destruction out.
    EXPECT_TRUE(ref);
    world.Step(0.016f);
    // References to the component and to its object both turn false after the step, so code that
    // keeps a Ref across frames has to test it before use.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(oref);
    EXPECT_EQ(events.back(), "r.destroyed");
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(CoreTest, HookExceptionIsLoggedAndOnlyStopsThatCall) {
    Object* o = world.CreateObject("Bad");
    auto* t = o->AddComponent<Thrower>();
    // Added after the Thrower on the same object, so its frame hook comes later in the frame in
    // which the exception is thrown.
    auto* r = o->AddComponent<Recorder>();
    (void)r;
    world.Step(0.016f);
    world.Step(0.016f);
    // Two entries in two steps show that throwing does not disable the component; the hook is
    // called again in the next frame.
    EXPECT_EQ(t->frames, 2);
    EXPECT_TRUE(Log::Contains("Thrower", LogLevel::Error) || Log::Contains("boom", LogLevel::Error));
    // The neighbour got both of its frames, so the exception was caught around the single hook
    // call and not around the whole pass.
    EXPECT_EQ(std::count(events.begin(), events.end(), "r.frame"), 2);
}

TEST_F(CoreTest, FindByTypeSkipsInactiveObjects) {
    Object* a = world.CreateObject("A");
    a->AddComponent<Plain>();
    a->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Plain>(), nullptr);
    // The argument asks for inactive objects to be included, which shows that the component is
    // there and was merely skipped by the lookup above.
    EXPECT_NE(world.FindObjectOfType<Plain>(true), nullptr);
    Object* b = world.CreateObject("B");
    auto* p = b->AddComponent<Plain>();
    // The inactive match on A was created earlier, but the default lookup passes over it and
    // returns B's component.
    EXPECT_EQ(world.FindObjectOfType<Plain>(), p);
}

TEST_F(CoreTest, ParentingKeepsOrDropsTheWorldPose) {
    Object* p = world.CreateObject("P");
    p->GetTransform().SetPosition({10, 0, 0});
    p->GetTransform().SetLocalRotation(math::Euler(0, 90, 0));
    Object* c = world.CreateObject("C");
    c->GetTransform().SetPosition({11, 0, 0});
    // With true the world pose is kept: the child stays at x = 11, and its local position is
    // recomputed for the moved and turned parent.
    c->GetTransform().SetParent(&p->GetTransform(), true);
    EXPECT_NEAR(c->GetTransform().Position().x, 11, 1e-4);
    Object* d = world.CreateObject("D");
    d->GetTransform().SetLocalPosition({0, 0, 1});
    // With false the local position is kept, so the object jumps in world space when it gets its
    // parent.
    d->GetTransform().SetParent(&p->GetTransform(), false);
    // Local (0,0,1) under a parent turned 90 degrees about y points along +x.
    EXPECT_NEAR(d->GetTransform().Position().x, 11, 1e-4);
    EXPECT_NEAR(d->GetTransform().Position().z, 0, 1e-4);
    EXPECT_EQ(p->FindChild("D"), d);
    // A path joins the names from the topmost parent down with slashes.
    EXPECT_EQ(d->Path(), "P/D");
}

TEST_F(CoreTest, KeptWorldPoseFollowsEveryChangeUpTheChain) {
    Object* root = world.CreateObject("Root");
    Object* mid = world.CreateObject("Mid", root);
    Object* leaf = world.CreateObject("Leaf", mid);
    Object* other = world.CreateObject("Other");
    other->GetTransform().SetPosition({0, 5, 0});
    leaf->GetTransform().SetLocalPosition({1, 0, 0});
    Transform& t = leaf->GetTransform();
    // One change in the chain, with the world position and scale the leaf must have after it. The
    // rows build on each other, so their order matters.
    struct Step {
        const char* what;
        std::function<void()> change;
        Vec3 position;
        Vec3 scale;
    };
    // Traced from the leaf's local (1,0,0): root at x = 10 gives (11,0,0); turning mid by 90
    // degrees about y makes the offset (0,0,-1), so (10,0,-1); scaling root by 2 doubles the
    // offset to (10,0,-2). Under the unscaled other at (0,5,0), mid keeps its local turn and the
    // leaf lands at (0,5,-1).
    const Step steps[] = {
        {"nothing moved", [] {}, {1, 0, 0}, {1, 1, 1}},
        {"root moved",
         [&] {
             root->GetTransform().SetPosition({10, 0, 0});
         },
         {11, 0, 0},
         {1, 1, 1}},
        {"mid turned",
         [&] {
             mid->GetTransform().SetLocalEulerAngles({0, 90, 0});
         },
         {10, 0, -1},
         {1, 1, 1}},
        {"root scaled",
         [&] {
             root->GetTransform().SetLocalScale({2, 2, 2});
         },
         {10, 0, -2},
         {2, 2, 2}},
        {"mid moved under another parent",
         [&] { mid->GetTransform().SetParent(&other->GetTransform(), false); },
         {0, 5, -1},
         {1, 1, 1}},
        {"leaf moved in world space",
         [&] {
             t.SetPosition({3, 3, 3});
         },
         {3, 3, 3},
         {1, 1, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Read before the change, so that the comparison below covers exactly one row.
        const uint64_t version = t.PoseVersion();
        step.change();
        // What is worked out from the pose is kept by its version: every move
        // gives a new one, and nothing else does.
        EXPECT_EQ(t.PoseVersion() != version, &step != &steps[0]);
        // Reading the version must not itself count as a change.
        EXPECT_EQ(t.PoseVersion(), t.PoseVersion());
        // Position, scale, matrix and inverse are checked against the same expected values, so a
        // cached one that missed the change would disagree with the others.
        EXPECT_NEAR(glm::distance(t.Position(), step.position), 0, 1e-4);
        EXPECT_NEAR(glm::distance(t.LossyScale(), step.scale), 0, 1e-4);
        EXPECT_NEAR(glm::distance(math::TransformPoint(t.LocalToWorld(), Vec3(0)), step.position), 0, 1e-4);
        EXPECT_NEAR(glm::distance(t.InverseTransformPoint(step.position), Vec3(0)), 0, 1e-4);
    }
}

// The world rotation and scale are kept apart from the world matrix: read on
// their own, they still follow every turn up the chain.
TEST_F(CoreTest, AWorldRotationReadAloneFollowsEveryTurnUpTheChain) {
    Object* root = world.CreateObject("Root");
    Object* mid = world.CreateObject("Mid", root);
    Object* leaf = world.CreateObject("Leaf", mid);
    leaf->GetTransform().SetLocalPosition({1, 0, 0});
    Transform& t = leaf->GetTransform();
    // A quaternion and its negative stand for the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between the two, so the limit allows a difference of
    // about half a degree.
    const auto near = [](const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; };
    struct Turn {
        const char* what;
        Object* turned;
        float degrees;  // about y
        Vec3 scale;     // of the turned object
        float expected; // the leaf's world angle about y
        Vec3 position;  // the leaf's world position afterwards
    };
    // Angles are set, not added, and the rows build on each other: in the third, root's 180 and
    // mid's -90 make 90; in the fourth, root is back at 0 and mid's -90 remains.
    const Turn turns[] = {
        {"root turned", root, 90, {1, 1, 1}, 90, {0, 0, -1}},
        {"root turned again", root, 180, {1, 1, 1}, 180, {-1, 0, 0}},
        {"mid turned and scaled", mid, -90, {2, 2, 2}, 90, {0, 0, -2}},
        {"root turned back", root, 0, {1, 1, 1}, -90, {0, 0, 2}},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.what);
        turn.turned->GetTransform().SetLocalEulerAngles({0, turn.degrees, 0});
        turn.turned->GetTransform().SetLocalScale(turn.scale);
        EXPECT_TRUE(near(t.Rotation(), math::Euler(0, turn.expected, 0)));
        // Root's scale is 1 in all rows and the leaf's own is untouched, so the leaf's world scale
        // has to equal mid's local scale.
        EXPECT_NEAR(glm::distance(t.LossyScale(), mid->GetTransform().LocalScale()), 0, 1e-5);
        // The next turn comes before the leaf's matrix is read.
        if (&turn != &turns[std::size(turns) - 1]) continue;
        // Reached only by the last row, so the position is first asked for after all the turns and
        // must reflect them together: (1,0,0) turned by -90 degrees and doubled by mid's scale is
        // (0,0,2).
        EXPECT_NEAR(glm::distance(t.Position(), turn.position), 0, 1e-4);
        EXPECT_NEAR(glm::distance(math::TransformPoint(t.LocalToWorld(), Vec3(0)), turn.position), 0, 1e-4);
    }
}

namespace {
// Not derived from Component, so getting here from a Component pointer takes a cast across to
// another base of the object.
class Greeter {
public:
    virtual ~Greeter() = default;
    virtual int Greeting() const = 0;
};
// With two polymorphic bases, the Greeter part lies at another address than the Component part. A
// cast that merely reinterpreted the pointer would give a wrong result.
class Friendly : public Component, public Greeter {
public:
    int Greeting() const override { return 1; }
};
// Inherits Greeter through Friendly, so lookups for either type must also find this class.
class VeryFriendly final : public Friendly {
public:
    int Greeting() const override { return 2; }
};
} // namespace

// Lookups by type give what dynamic_cast gives, for hits and misses, first
// time and again (the answer is kept per class), across interfaces too.
TEST_F(CoreTest, SettingWhatATransformHoldsKeepsItsPoseVersion) {
    Object* root = world.CreateObject("Root");
    Object* leaf = world.CreateObject("Leaf", root);
    root->GetTransform().SetPosition({1, 2, 3});
    root->GetTransform().SetEulerAngles({0, 30, 0});
    leaf->GetTransform().SetLocalPosition({0, 1, 0});
    Transform& t = leaf->GetTransform();
    const uint64_t version = t.PoseVersion();
    // Root has no parent, so its world position is the very value it holds. Setting it again must
    // not give the leaf below it a new version.
    root->GetTransform().SetPosition(root->GetTransform().Position());
    t.SetLocalPosition({0, 1, 0});
    t.SetLocalScale({1, 1, 1});
    EXPECT_EQ(t.PoseVersion(), version);
    // A value that differs only in the sign of a zero is a change.
    t.SetLocalPosition({-0.0f, 1, 0});
    // Zero and minus zero compare equal with ==, so a plain equality test would have dropped this
    // change. The sign must also be stored, as the next check confirms.
    EXPECT_NE(t.PoseVersion(), version);
    EXPECT_TRUE(std::signbit(t.LocalPosition().x));
}

TEST_F(CoreTest, ComponentLookupsByTypeMatchDynamicCast) {
    Object* o = world.CreateObject("Mixed");
    Component* plain = o->AddComponent<Plain>();
    Component* friendly = o->AddComponent<Friendly>();
    Component* very = o->AddComponent<VeryFriendly>();
    // The second round asks the same questions again, when the answers may come from those kept in
    // the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (Component* c : {plain, friendly, very}) {
            EXPECT_EQ(ComponentCast<Greeter>(c), dynamic_cast<Greeter*>(c));
            EXPECT_EQ(ComponentCast<Friendly>(c), dynamic_cast<Friendly*>(c));
            EXPECT_EQ(ComponentCast<VeryFriendly>(c), dynamic_cast<VeryFriendly*>(c));
            EXPECT_EQ(ComponentCast<Plain>(c), dynamic_cast<Plain*>(c));
            EXPECT_EQ(ComponentCast<Component>(c), c);
        }
        ASSERT_NE(o->GetComponent<Greeter>(), nullptr);
        // Both Friendly and VeryFriendly match. The one added first is returned, so the greeting
        // is 1 and not 2.
        EXPECT_EQ(o->GetComponent<Greeter>()->Greeting(), 1);
        EXPECT_EQ(o->GetComponents<Greeter>().size(), 2u);
        EXPECT_EQ(o->GetComponent<VeryFriendly>(), very);
        // An object of a derived class counts as its base: the Friendly and the VeryFriendly make
        // two.
        EXPECT_EQ(world.FindObjectsOfType<Friendly>().size(), 2u);
    }
    // Casting a null component is allowed and gives null, as dynamic_cast does.
    EXPECT_EQ(ComponentCast<Greeter>(static_cast<Component*>(nullptr)), nullptr);
}

// ---------------------------------------------------------------- routines

namespace {
// Holds routine bodies that log after each wait, so the length and the last entry of the log tell
// how far a routine has come.
class RoutineHost : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;
    Routine Waits() {
        log.push_back("begin");
        co_await Seconds(0.5f);
        log.push_back("half");
        co_await NextFrame();
        log.push_back("next");
        // The condition reads the component's flag when it is evaluated, so a test can release the
        // wait by setting the flag between steps.
        co_await Until([this] { return flag; });
        log.push_back("flag");
        // Waiting on another routine runs it to its end before this one goes on, so "child" is
        // logged before "after-child".
        co_await Child();
        log.push_back("after-child");
        co_await EndOfFrame();
        log.push_back("eof");
    }
    Routine Child() {
        co_await Seconds(0.1f);
        log.push_back("child");
    }
    // Has no end of its own and therefore runs until it is stopped or its object is switched off.
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    Routine Throws() {
        // The wait moves the exception out of StartRoutine and into a later step, where the world
        // resumes the routine.
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
};
} // namespace

TEST_F(CoreTest, RoutineWaitsResumeInTheirPhases) {
    auto* h = world.CreateObject("H")->AddComponent<RoutineHost>();
    h->StartRoutine(h->Waits());
    // StartRoutine runs the body at once, up to its first wait, without needing a step.
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
    int frames = 0;
    // The frame limit makes a wait that does not end fail the test instead of hanging it.
    while (h->log.size() < 2 && frames < 100) {
        world.Step(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(frames, 30); // 0.5 s at 60 fps
    world.Step(1.0f / 60);
    EXPECT_EQ(h->log.back(), "next");
    world.Step(1.0f / 60);
    // The flag is still false, so a further step leaves the routine at its Until wait.
    EXPECT_EQ(h->log.back(), "next");
    h->flag = true;
    world.Step(1.0f / 60);
    EXPECT_EQ(h->log.back(), "flag");
    // The child's 0.1 s takes about six frames at this step, so ten leave room for it and for the
    // end-of-frame wait after it.
    for (int i = 0; i < 10; ++i)
        world.Step(1.0f / 60);
    ASSERT_GE(h->log.size(), 7u);
    EXPECT_EQ(h->log[4], "child");
    EXPECT_EQ(h->log[5], "after-child");
    EXPECT_EQ(h->log[6], "eof");
    // A routine that has run to its end is no longer counted.
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(CoreTest, SecondsFollowTheTimeScale) {
    auto* h = world.CreateObject("H")->AddComponent<RoutineHost>();
    world.GetTime().timeScale = 2;
    h->StartRoutine(h->Child());
    int frames = 0;
    while (h->log.empty() && frames < 100) {
        world.Step(1.0f / 60);
        ++frames;
    }
    // At scale 2 a step of 1/60 s counts as 1/30 s, so the 0.1 s wait is over after three frames
    // and not six.
    EXPECT_EQ(frames, 3);
    world.GetTime().timeScale = 0;
    h->log.clear();
    h->StartRoutine(h->Child());
    for (int i = 0; i < 100; ++i)
        world.Step(1.0f / 60);
    // With a scale of 0 the scaled time stands still, so the wait does not end however many steps
    // are made.
    EXPECT_TRUE(h->log.empty());
}

TEST_F(CoreTest, RoutinesStopWithTheirObject) {
    Object* o = world.CreateObject("H");
    auto* h = o->AddComponent<RoutineHost>();
    auto handle = h->StartRoutine(h->Forever());
    world.Step(0.016f);
    EXPECT_EQ(h->log.size(), 1u);
    o->SetActive(false);
    world.Step(0.016f);
    EXPECT_EQ(h->log.size(), 1u);
    // Switching the object off ends the routine rather than pausing it, so the handle reports it
    // as not running.
    EXPECT_FALSE(world.IsRoutineRunning(handle));
    // Starting on a switched-off object is refused.
    EXPECT_FALSE(h->StartRoutine(h->Forever()));
    o->SetActive(true);
    // Switching the object on again does not bring the earlier routine back; it takes a new start.
    auto again = h->StartRoutine(h->Forever());
    world.Step(0.016f);
    h->StopRoutine(again);
    world.Step(0.016f);
    // One tick is from before the switch-off and one from the new routine. The old one coming
    // back, or the stop failing, would have made it more.
    EXPECT_EQ(h->log.size(), 2u);
}

TEST_F(CoreTest, RoutineExceptionIsLogged) {
    auto* h = world.CreateObject("H")->AddComponent<RoutineHost>();
    h->StartRoutine(h->Throws());
    world.Step(0.016f);
    world.Step(0.016f);
    EXPECT_TRUE(Log::Contains("routine failed", LogLevel::Error));
    // The routine that threw is dropped, so it is neither resumed again nor counted.
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(CoreTest, DelayedCallsFireOnceAndDieWithTheirOwner) {
    Object* o = world.CreateObject("H");
    auto* h = o->AddComponent<RoutineHost>();
    int calls = 0;
    h->Invoke([&] { ++calls; }, 0.1f);
    // Twenty frames are about 0.33 s, over three times the delay, so a call that repeated would
    // show as a count above 1.
    for (int i = 0; i < 20; ++i)
        world.Step(1.0f / 60);
    EXPECT_EQ(calls, 1);
    h->Invoke([&] { ++calls; }, 0.1f);
    // The owner goes before the second delay is over, and the pending call is dropped with it.
    world.Destroy(o);
    for (int i = 0; i < 20; ++i)
        world.Step(1.0f / 60);
    EXPECT_EQ(calls, 1);
}

namespace {
class Fixed : public Component {
public:
    int steps = 0;
    void OnFixedStep() override { ++steps; }
};
} // namespace

TEST_F(CoreTest, FixedStepsFollowScaledTime) {
    auto* f = world.CreateObject("F")->AddComponent<Fixed>();
    world.Step(0); // start
    for (int i = 0; i < 60; ++i)
        world.Step(1.0f / 60);
    EXPECT_EQ(f->steps, 50); // 1 s of 0.02 s steps
    world.GetTime().timeScale = 0;
    for (int i = 0; i < 60; ++i)
        world.Step(1.0f / 60);
    // With the time scale at 0 no scaled time builds up, so no fixed step becomes due.
    EXPECT_EQ(f->steps, 50);
}

namespace {
class FindsChild : public Component {
public:
    Plain* found = nullptr;
    // The lookup runs inside the creation hook and comes back empty if the child does not count as
    // active by then.
    void OnCreated() override { found = GetComponentInChildren<Plain>(); }
};
} // namespace

TEST_F(CoreTest, ATreeSwitchedOnIsActiveBeforeItsCreationHooksRun) {
    Object* parent = world.CreateObject("P");
    parent->SetActive(false);
    Object* child = world.CreateObject("C", parent);
    auto* plain = child->AddComponent<Plain>();
    // The parent is off, so OnCreated is postponed until the tree is switched on; otherwise the
    // lookup would already have happened here.
    auto* finder = parent->AddComponent<FindsChild>();
    parent->SetActive(true);
    EXPECT_EQ(finder->found, plain);
}

namespace {

// Services that note the input phase, with the priority each is given.
template <int Id, ServicePriority P> class PhaseNoter : public WorldService {
public:
    explicit PhaseNoter(World&) {}
    ServicePriority Priority() const override { return P; }
    void OnInput() override { Note("input" + std::to_string(Id)); }
    void OnTweens() override {
        Note("tweens" + std::to_string(Id));
        // A service made inside a phase joins the order once the phase ends.
        if (Id == 1 && spawnLate) World::Current().Service<PhaseNoter<4, ServicePriority::Callbacks>>();
    }
    // A static of a class template exists once per set of arguments, so setting it for service 1
    // does not touch the others.
    static inline bool spawnLate = false;
};

} // namespace

TEST_F(CoreTest, ServicesOfAPhaseRunByPriorityThenCreationOrder) {
    // Created in the order 1, 2, 3, but 2 has the Input priority and runs first. Services 1 and 3
    // share a priority, so their creation order decides.
    world.Service<PhaseNoter<1, ServicePriority::Normal>>();
    world.Service<PhaseNoter<2, ServicePriority::Input>>();
    world.Service<PhaseNoter<3, ServicePriority::Normal>>();
    PhaseNoter<1, ServicePriority::Normal>::spawnLate = true;
    world.Step(1.0f / 60);
    // Reset because the flag is static and would outlast this test.
    PhaseNoter<1, ServicePriority::Normal>::spawnLate = false;
    world.Step(1.0f / 60);
    // Service 4 is made while tweens1 runs and has no entry in that step. From the second step on
    // it leads both phases, since its Callbacks priority comes before Input.
    EXPECT_EQ(events, (std::vector<std::string>{"input2", "input1", "input3", "tweens2", "tweens1", "tweens3",
                                                "input4", "input2", "input1", "input3", "tweens4", "tweens2",
                                                "tweens1", "tweens3"}));
    using Third = PhaseNoter<3, ServicePriority::Normal>;
    using Unmade = PhaseNoter<5, ServicePriority::Normal>;
    // Asking for a service that exists returns that same one, so both addresses agree.
    // FindService, unlike Service, does not make a missing one.
    EXPECT_EQ(world.FindService<Third>(), &world.Service<Third>());
    EXPECT_EQ(world.FindService<Unmade>(), nullptr);
}

namespace {

// Looks a component up by type as it is switched off, as navigation agents do.
struct LooksUpWhenOff : Component {
    // The result is dropped: what counts is that a lookup by type still works while the world is
    // being torn down.
    void OnDeactivate() override { (void)GetObject()->GetComponent<Plain>(); }
};

// Quits its world when destroyed, as a host does.
struct KeptWorld {
    std::unique_ptr<World> world;
    // The destructor body runs before the members are destroyed, so Quit still has a whole world
    // to work on.
    ~KeptWorld() {
        if (world) world->Quit();
    }
};

} // namespace

// A tool or a harness may keep its game in a static until the process exits.
// The exit then tears the world down among the other statics: its objects and
// the refs it walks while quitting must still find the handle table.
TEST(CoreExitTest, AWorldKeptInAStaticQuitsCleanlyWhenTheProcessExits) {
    // In this style the child process runs the test program anew up to this point, rather than
    // going on from a fork of the current state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit destroys the statics, which leaving through _exit would not do. A crash in one of
    // those destructors changes the exit status and fails the check.
    EXPECT_EXIT(
        {
            // Made before any handle exists, so the exit destroys it after
            // every static made from here on.
            static KeptWorld kept;
            kept.world = std::make_unique<World>();
            kept.world->CreateObject("A")->AddComponent<Recorder>();
            Object* b = kept.world->CreateObject("B");
            b->AddComponent<Plain>();
            b->AddComponent<LooksUpWhenOff>();
            // The first lookup by type, after the world was made.
            (void)b->GetComponent<Plain>();
            kept.world->Step(1.0f / 60);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
