// Colliders, shapes, trigger contacts and overlap queries.
//
// In this order: contacts (once per pair, switching off, bodies and their
// colliders, every kind of shape as colliders move); overlap tests of every
// pair of shapes; kept shapes following their objects; overlap queries;
// colliders read from a scene.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {

// Builds small scenes and checks what the physics reports about them. Most contact tests hang a
// logging component on the objects, run fixed steps and compare the collected strings with an
// expected list, so both the number of callbacks and their order are checked. The log is shared by
// the objects of a scene and is cleared between phases, which leaves just the events caused by the
// latest change. Other tests go below the callbacks: they call the overlap functions on bare
// shapes, compare kept shapes with fresh ones, or hold the contact set against a check of all
// pairs. The last one loads its colliders from a JSON scene.
constexpr float kFrame = 0.02f; // one fixed step per frame

// Writes "<object>+<other object>" on enter and "<object>-<other object>" on exit.
class ContactLog : public Component {
public:
    // Not owned: the vector has to outlive its use by this component. While it is null, contacts
    // are dropped without a record.
    std::vector<std::string>* out = nullptr;
    void OnContactEnter(Collider& other) override { Write('+', other); }
    void OnContactExit(Collider& other) override { Write('-', other); }

private:
    void Write(char sign, Collider& other) {
        // The receiver's name comes first, so one contact gives different strings for its two
        // sides, as in "Zone+Player" and "Player+Zone".
        if (out) out->push_back(Name() + sign + other.GetObject()->Name());
    }
};

// Switches its own collider off as soon as something enters (a zone used up).
class OneShotZone : public Component {
public:
    // Runs inside the contact callback, so the contact is ended while its enter is still being
    // handed out. It needs a BoxCollider on the same object, as the result is used without a null
    // check.
    void OnContactEnter(Collider&) override { GetComponent<BoxCollider>()->SetEnabled(false); }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Makes a trigger without a body, so it reports contacts only with colliders that belong to
    // one. The size is the full edge length: the default of 2 reaches 1 from the centre along each
    // axis.
    Object* Zone(const std::string& name, const Vec3& position, const Vec3& size = {2, 2, 2}) {
        Object* o = world.CreateObject(name);
        o->GetTransform().SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        o->AddComponent<ContactLog>()->out = &events;
        return o;
    }
    // The counterpart to a zone: a body with a solid capsule. The capsule is not made a trigger,
    // so a pair with a zone has its one trigger on the zone's side.
    Object* Player(const Vec3& position) {
        Object* o = world.CreateObject("Player");
        o->SetTag("Player");
        o->GetTransform().SetPosition(position);
        o->AddComponent<RigidBody>();
        o->AddComponent<CapsuleCollider>();
        o->AddComponent<ContactLog>()->out = &events;
        return o;
    }
    // A contact pass is part of each step, so one frame is enough for a new overlap to be
    // reported.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kFrame);
    }
    // Declared before the world and so destroyed after it: the loggers in the world hold this
    // vector's address, and it stays valid while they are torn down.
    std::vector<std::string> events;
    World world;
};

} // namespace

// ---------------------------------------------------------------- contacts

TEST(PhysicsContacts, BeginAndEndOncePerPair) {
    // One change made to a settled scene. The events expected are those from the change onwards,
    // including the ones raised while it is being made.
    struct Case {
        const char* name;
        bool startInside;
        bool zoneEnabled;
        std::function<void(Object* zone, Object* player, World& world)> change;
        std::vector<std::string> expected;
    };
    // The zone is created first and is told first. The lists are compared as they stand, so the
    // order matters as well as the content.
    const std::vector<std::string> enter = {"Zone+Player", "Player+Zone"};
    const std::vector<std::string> exit = {"Zone-Player", "Player-Zone"};
    // The zone box spans -1 to 1 on each axis: x = 0.5 puts the capsule's centre within it, while
    // x = 6 leaves 5 units to its face.
    const Vec3 inside{0.5f, 0, 0}, outside{6, 0, 0};
    // The lambdas hold the two positions by reference, which is fine because they run before this
    // function returns.
    const std::vector<Case> cases = {
        {"walks in", false, true,
         [&](Object*, Object* p, World&) { p->GetComponent<RigidBody>()->MovePosition(inside); }, enter},
        {"moves about inside",
         true,
         true,
         [&](Object*, Object* p, World&) {
             // Still within the box, so the contact simply goes on: neither a second enter nor an
             // exit may appear.
             p->GetTransform().SetPosition({-0.5f, 0, 0.5f});
         },
         {}},
        {"walks out", true, true, [&](Object*, Object* p, World&) { p->GetTransform().SetPosition(outside); },
         exit},
        {"zone switched on where the player stands", true, false,
         [](Object* z, Object*, World&) { z->GetComponent<BoxCollider>()->SetEnabled(true); }, enter},
        {"zone collider switched off", true, true,
         [](Object* z, Object*, World&) { z->GetComponent<BoxCollider>()->SetEnabled(false); }, exit},
        {"zone object hidden", true, true, [](Object* z, Object*, World&) { z->SetActive(false); }, exit},
        {"zone destroyed", true, true, [](Object* z, Object*, World& w) { w.Destroy(z); }, exit},
        {"player hidden", true, true, [](Object*, Object* p, World&) { p->SetActive(false); }, exit},
        {"zone stops being a trigger", true, true,
         [](Object* z, Object*, World&) { z->GetComponent<BoxCollider>()->SetTrigger(false); }, exit},
        {"player loses its body", true, true,
         [](Object*, Object* p, World&) { p->GetComponent<RigidBody>()->SetEnabled(false); }, exit},
        {"no body: walking in does nothing",
         false,
         true,
         [&](Object*, Object* p, World&) {
             // The trigger stays on but the pair has no active body, so the overlap that follows
             // raises nothing.
             p->GetComponent<RigidBody>()->SetEnabled(false);
             p->GetTransform().SetPosition(inside);
         },
         {}},
        {"no trigger: walking in does nothing",
         false,
         true,
         [&](Object* z, Object* p, World&) {
             // The mirror of the case before: the body stays and the trigger goes. Together the
             // two show that a contact needs both.
             z->GetComponent<BoxCollider>()->SetTrigger(false);
             p->GetTransform().SetPosition(inside);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world of its own for each case, so no contact or changed setting carries over to the
        // next one.
        World w;
        std::vector<std::string> log;
        Object* zone = w.CreateObject("Zone");
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetTrigger(true);
        // Set before the first step, so a zone that starts switched off has had no chance to
        // report the player standing in it.
        box->SetEnabled(c.zoneEnabled);
        zone->AddComponent<ContactLog>()->out = &log;
        Object* player = w.CreateObject("Player");
        player->GetTransform().SetPosition(c.startInside ? inside : outside);
        player->AddComponent<RigidBody>();
        player->AddComponent<CapsuleCollider>();
        player->AddComponent<ContactLog>()->out = &log;
        // One step would bring the enter; the further two would reveal an enter repeated on each
        // pass.
        for (int i = 0; i < 3; ++i)
            w.Step(kFrame);
        // The starting state must be right before the change means anything. For "zone switched on
        // where the player stands" the player is inside but the zone is off, so the log must still
        // be empty here.
        ASSERT_EQ(log, (c.startInside && c.zoneEnabled ? enter : std::vector<std::string>{}));
        // Cleared before the change, not after it, because switching off or hiding raises its
        // exits during the call itself.
        log.clear();
        c.change(zone, player, w);
        for (int i = 0; i < 3; ++i)
            w.Step(kFrame);
        EXPECT_EQ(log, c.expected);
    }
}

// Leaving by being switched off does not wait for a contact pass, whereas coming back does. The
// test reads the log without a step in between to tell the two apart.
TEST_F(PhysicsTest, SwitchingOffRaisesExitAtOnceWhileTheColliderStillExists) {
    Object* zone = Zone("Zone", {0, 0, 0});
    Object* player = Player({0, 0, 0});
    Frames(1);
    ASSERT_EQ(events.size(), 2u);
    events.clear();
    // Both exits must be in the log when this call returns, with the names of both objects still
    // readable through their colliders.
    zone->SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"Zone-Player", "Player-Zone"}));
    events.clear();
    zone->SetActive(true); // still overlapping: a fresh enter at the next pass
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Zone+Player", "Player+Zone"}));
    auto& physics = world.Service<PhysicsWorld>();
    EXPECT_TRUE(
        physics.IsTouching(*zone->GetComponent<BoxCollider>(), *player->GetComponent<CapsuleCollider>()));
}

TEST_F(PhysicsTest, ZoneThatSwitchesItselfOffOnEnterEndsTheContactAtOnce) {
    // The zone hears enter first (it was made first) and ends the contact
    // before the player has heard of it: the player hears neither.
    Object* zone = Zone("Zone", {0, 0, 0});
    // Added after the zone's ContactLog, and the log expected below has the zone's enter written
    // before the exit that this component causes.
    zone->AddComponent<OneShotZone>();
    Player({0, 0, 0});
    // More steps than the contact needs: the player goes on standing there, and the used-up zone
    // must not start over.
    Frames(4);
    EXPECT_EQ(events, (std::vector<std::string>{"Zone+Player", "Zone-Player"}));
    EXPECT_EQ(world.Service<PhysicsWorld>().ContactCount(), 0u);
}

// The contact is told to the collider's own object and also to the object with the body above it.
// The plant's near face is at 1.3 - 0.1 = 1.2, so a radius of 1.0 falls short and 1.5 reaches it.
TEST_F(PhysicsTest, ChildColliderReportsToItsBodyAndItsReachFollowsTheRadius) {
    // A farmer whose harvest reach is a capsule on a child; a plant 1.2 away.
    Object* player = world.CreateObject("Player");
    player->AddComponent<RigidBody>();
    player->AddComponent<ContactLog>()->out = &events;
    Object* reach = world.CreateObject("Harvest", player);
    reach->AddComponent<ContactLog>()->out = &events;
    auto* capsule = reach->AddComponent<CapsuleCollider>();
    capsule->SetRadius(1.0f);
    Zone("Plant", {1.3f, 0, 0}, {0.2f, 0.2f, 0.2f});
    Frames(2);
    EXPECT_TRUE(events.empty());
    capsule->SetRadius(1.5f);
    Frames(1);
    // The order is the collider's object, then its body's object, then the other side. The plant
    // hears once, and of Harvest, the object with the collider, not of Player.
    EXPECT_EQ(events, (std::vector<std::string>{"Harvest+Plant", "Player+Plant", "Plant+Harvest"}));
    events.clear();
    // Shrinking the radius is enough to end the contact at the next pass, although no object has
    // moved.
    capsule->SetRadius(1.0f);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Harvest-Plant", "Player-Plant", "Plant-Harvest"}));
    EXPECT_EQ(capsule->AttachedBody(), player->GetComponent<RigidBody>());
}

// The child's sphere sits on the player's capsule and is a trigger, so apart from their shared
// body the pair has all that a contact needs.
TEST_F(PhysicsTest, CollidersOfOneBodyNeverTouchEachOther) {
    Object* player = Player({0, 0, 0});
    Object* child = world.CreateObject("Child", player);
    child->AddComponent<SphereCollider>()->SetTrigger(true);
    Frames(2);
    EXPECT_TRUE(events.empty());
    // Asks the pair rule directly: the pair is ruled out by whose colliders they are, not by where
    // they stand.
    EXPECT_FALSE(PhysicsWorld::CanTouch(*player->GetComponent<CapsuleCollider>(),
                                        *child->GetComponent<SphereCollider>()));
}

// A collider finds its body again when it or an ancestor moves under another
// parent, however deep it sits below the object that moved.
TEST_F(PhysicsTest, ABodyIsFoundAgainWhenAnAncestorMovesUnderAnotherParent) {
    // The player starts at x = 10, away from the zone, and has no collider of its own. Any contact
    // must therefore come through the handle, two levels below it once the crate is carried.
    Zone("Zone", {0, 0, 0});
    Object* player = world.CreateObject("Player");
    player->GetTransform().SetPosition({10, 0, 0});
    auto* body = player->AddComponent<RigidBody>();
    player->AddComponent<ContactLog>()->out = &events;
    Object* crate = world.CreateObject("Crate");
    Object* handle = world.CreateObject("Handle", crate);
    auto* sphere = handle->AddComponent<SphereCollider>();
    handle->AddComponent<ContactLog>()->out = &events;
    Frames(1);
    EXPECT_EQ(sphere->AttachedBody(), nullptr);
    EXPECT_TRUE(events.empty());

    // Without a second argument SetParent keeps the world position. If the local one were kept,
    // the crate would jump to the player at x = 10 and leave the zone.
    crate->GetTransform().SetParent(&player->GetTransform()); // carried, still in the zone
    // Read before any step: the new body is known as soon as the parent has changed, not just
    // after the next pass.
    EXPECT_EQ(sphere->AttachedBody(), body);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Zone+Handle", "Handle+Zone", "Player+Zone"}));
    events.clear();

    crate->GetTransform().SetParent(nullptr); // put down where it is
    EXPECT_EQ(sphere->AttachedBody(), nullptr);
    Frames(1);
    // The player heard the enter but is not in this list: the sphere no longer belongs to its body
    // by now. The handle still hears the exit.
    EXPECT_EQ(events, (std::vector<std::string>{"Zone-Handle", "Handle-Zone"}));
}

// Every kind of collider keeps its world shape between passes; what it keeps
// is what it would work out anew after every change of pose or setting.
TEST_F(PhysicsTest, KeptShapesOfEveryKindFollowEveryChange) {
    Object* parent = world.CreateObject("Parent");
    Object* o = world.CreateObject("Shape", parent);
    auto* box = o->AddComponent<BoxCollider>();
    auto* sphere = o->AddComponent<SphereCollider>();
    auto* capsule = o->AddComponent<CapsuleCollider>();
    // The changes build on one another and are not undone, so the order is part of the test: the
    // later settings are tried under a parent that is already moved and turned and on an object
    // with an uneven scale.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"parent moved",
         [&] {
             parent->GetTransform().SetPosition({3, 0, 1});
         }},
        {"parent turned",
         [&] {
             parent->GetTransform().SetEulerAngles({0, 30, 0});
         }},
        {"own scale",
         [&] {
             // A different factor on each axis, so that a shape scaled along the wrong axis would
             // differ.
             o->GetTransform().SetLocalScale({1, 3, 2});
         }},
        {"centres",
         [&] {
             for (Collider* c : std::initializer_list<Collider*>{box, sphere, capsule})
                 c->SetCenter({0, 1, 0});
         }},
        {"sizes",
         [&] {
             box->SetSize({2, 1, 4});
             sphere->SetRadius(1.5f);
             capsule->SetRadius(0.25f);
         }},
        {"capsule height", [&] { capsule->SetHeight(5); }},
        {"capsule direction", [&] { capsule->SetDirection(CapsuleDirection::X); }},
        {"moved to another parent", [&] { o->GetTransform().SetParent(nullptr, false); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        for (Collider* c : std::initializer_list<Collider*>{box, sphere, capsule}) {
            const Bounds* bounds = nullptr;
            // The call also points bounds at the box kept along with the shape, so one call checks
            // both.
            const Shape& kept = c->KeptWorldShape(bounds);
            const Shape fresh = c->WorldShape();
            // Compared exactly, not within a tolerance: the kept values must equal the newly
            // computed ones bit for bit, so a small drift counts as a failure too.
            EXPECT_EQ(kept.center, fresh.center);
            EXPECT_EQ(kept.p0, fresh.p0);
            EXPECT_EQ(kept.p1, fresh.p1);
            EXPECT_EQ(kept.half, fresh.half);
            EXPECT_EQ(kept.radius, fresh.radius);
            EXPECT_EQ(kept.axes[0], fresh.axes[0]);
            ASSERT_NE(bounds, nullptr);
            EXPECT_EQ(bounds->center, fresh.GetBounds().center);
            EXPECT_EQ(bounds->extents, fresh.GetBounds().extents);
        }
    }
}

// Many colliders moving, resizing, switching and changing hands over many
// passes: after each pass the contacts are exactly the pairs that may touch
// and overlap now, however the sweep order changed since the pass before.
TEST_F(PhysicsTest, ContactsMatchEveryOverlappingPairAsCollidersMoveAbout) {
    // A fixed seed gives the same run each time, so a failing pass number can be reproduced.
    uint32_t seed = 7;
    // The unsigned product wraps, which is well defined. The upper 24 bits over 2^24 fit a float
    // exactly, so results run from 0 up to but not including 1, and next() * 4 cast to an integer
    // gives 0 to 3.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Object*> bodies;
    for (int i = 0; i < 4; ++i) {
        Object* b = world.CreateObject("Body" + std::to_string(i));
        b->AddComponent<RigidBody>();
        b->AddComponent<CapsuleCollider>()->SetRadius(0.4f);
        bodies.push_back(b);
    }
    std::vector<Collider*> colliders;
    for (Object* b : bodies)
        colliders.push_back(b->GetComponent<CapsuleCollider>());
    // Kind goes by i % 3 and trigger by i % 2, so each kind comes both ways: box 0 is a trigger
    // and box 3 is solid.
    for (int i = 0; i < 36; ++i) {
        Object* o = world.CreateObject("C" + std::to_string(i));
        Collider* c = nullptr;
        switch (i % 3) {
        case 0:
            c = o->AddComponent<BoxCollider>();
            break;
        case 1:
            c = o->AddComponent<SphereCollider>();
            break;
        default:
            c = o->AddComponent<CapsuleCollider>();
            break;
        }
        c->SetTrigger(i % 2 == 0);
        colliders.push_back(c);
    }
    // Braces evaluate their entries from left to right, so x, y and z take their random numbers in
    // a fixed order. The volume is small for 40 colliders, which makes overlaps common.
    auto place = [&](Object* o) { o->GetTransform().SetPosition({next() * 12, next() * 2, next() * 4}); };
    for (Collider* c : colliders)
        place(c->GetObject());
    auto& physics = world.Service<PhysicsWorld>();
    size_t seen = 0; // contacts over all passes: the scene must make some
    for (int pass = 0; pass < 200; ++pass) {
        SCOPED_TRACE(pass);
        for (Collider* c : colliders) {
            // One roll picks at most one change: 20% move, 5% change hands, 3% each flip the
            // trigger, flip the enabled state or resize. For the remaining 66% nothing happens.
            const float roll = next();
            Object* o = c->GetObject();
            if (roll < 0.2f) {
                place(o);
            } else if (roll < 0.25f) {
                // Picked up by a body or put down again.
                Object* holder = o->Parent() ? nullptr : bodies[static_cast<size_t>(next() * 4) % 4];
                // The four bodies stay at the top level. Only the loose colliders change hands, so
                // no body ends up below another and no parent cycle can form.
                if (o->GetComponent<RigidBody>() == nullptr)
                    o->GetTransform().SetParent(holder ? &holder->GetTransform() : nullptr);
            } else if (roll < 0.28f) {
                c->SetTrigger(!c->IsTrigger());
            } else if (roll < 0.31f) {
                c->SetEnabled(!c->Enabled());
            } else if (roll < 0.34f) {
                // Boxes get edges from 0.5 to 2.5, spheres radii from 0.2 to 1.2. A capsule that
                // lands here stays as it is.
                if (auto* box = dynamic_cast<BoxCollider*>(c)) box->SetSize(Vec3(0.5f + next() * 2));
                if (auto* sphere = dynamic_cast<SphereCollider*>(c)) sphere->SetRadius(0.2f + next());
            }
        }
        // The contact pass alone, without a full step, so nothing but the changes above can move a
        // collider before the comparison.
        physics.DispatchContacts();
        size_t expected = 0;
        for (size_t i = 0; i < colliders.size(); ++i)
            for (size_t j = i + 1; j < colliders.size(); ++j) {
                const Collider& a = *colliders[i];
                const Collider& b = *colliders[j];
                // The plain definition of a contact, worked out from fresh shapes for all 780
                // pairs of the 40 colliders. The registered check comes first, as a collider that
                // is switched off cannot touch anything.
                const bool touches = a.IsRegistered() && b.IsRegistered() && PhysicsWorld::CanTouch(a, b) &&
                                     Overlaps(a.WorldShape(), b.WorldShape());
                expected += touches ? 1 : 0;
                ASSERT_EQ(physics.IsTouching(a, b), touches)
                    << a.GetObject()->Name() << " " << b.GetObject()->Name();
            }
        // The pair checks above cannot see a surplus entry, such as a contact held twice or one
        // left over; the total does.
        ASSERT_EQ(physics.ContactCount(), expected);
        seen += expected;
    }
    // Keeps the test from passing on an empty scene: there must be more than one contact per pass
    // on average.
    EXPECT_GT(seen, 200u);
}

// ---------------------------------------------------------------- shapes

TEST(PhysicsShapes, OverlapTestsOfEveryPairOfKinds) {
    const Quat turned = math::Euler(0, 45, 0);
    // Sizes given to Shape::Box are half edges, unlike BoxCollider::SetSize: two boxes of {1, 1,
    // 1} meet when their centres are 2 apart.
    struct Case {
        const char* name;
        Shape a, b;
        bool overlaps;
    };
    // Cases come in near misses and near hits. The box edge at (1, 1) is 0.707 from (1.5, 1.5), so
    // a sphere of radius 0.75 reaches it and 0.65 does not. The turned corner reaches in to 2.3 -
    // 1.414 = 0.886, but from 2.5 only to 1.086. For both boxes turned, a step of (1.3, 0, 1.3) is
    // 1.84 long, under the 2 needed to part them, and (1.5, 0, 1.5) is 2.12. Exact touching counts
    // as overlap.
    const std::vector<Case> cases = {
        {"boxes apart", Shape::Box({0, 0, 0}, math::Identity(), {1, 1, 1}),
         Shape::Box({2.1f, 0, 0}, math::Identity(), {1, 1, 1}), false},
        {"boxes touching", Shape::Box({0, 0, 0}, math::Identity(), {1, 1, 1}),
         Shape::Box({2, 0, 0}, math::Identity(), {1, 1, 1}), true},
        // A box turned 45 degrees reaches sqrt(2) along x with its edge.
        {"turned box corner reaches in", Shape::Box({0, 0, 0}, math::Identity(), {1, 1, 1}),
         Shape::Box({2.3f, 0, 0}, turned, {1, 1, 1}), true},
        {"turned box corner falls short", Shape::Box({0, 0, 0}, math::Identity(), {1, 1, 1}),
         Shape::Box({2.5f, 0, 0}, turned, {1, 1, 1}), false},
        // Both turned: (1, 0, 1) steps lie along one of their own axes.
        {"turned boxes side by side", Shape::Box({0, 0, 0}, turned, {1, 1, 1}),
         Shape::Box({1.3f, 0, 1.3f}, turned, {1, 1, 1}), true},
        {"turned boxes apart", Shape::Box({0, 0, 0}, turned, {1, 1, 1}),
         Shape::Box({1.5f, 0, 1.5f}, turned, {1, 1, 1}), false},
        {"sphere beside a box edge", Shape::Box({0, 0, 0}, math::Identity(), {1, 1, 1}),
         Shape::Sphere({1.5f, 1.5f, 0}, 0.75f), true},
        {"sphere off a box edge", Shape::Box({0, 0, 0}, math::Identity(), {1, 1, 1}),
         Shape::Sphere({1.5f, 1.5f, 0}, 0.65f), false},
        {"capsule across a box", Shape::Box({0, 0, 0}, math::Identity(), {0.2f, 0.2f, 0.2f}),
         Shape::Capsule({-3, 0, 0}, {3, 0, 0}, 0.1f), true},
        {"capsule passing over a box", Shape::Box({0, 0, 0}, math::Identity(), {1, 1, 1}),
         Shape::Capsule({-3, 1.6f, 0}, {3, 1.6f, 0}, 0.5f), false},
        {"capsule end near a box", Shape::Box({0, 0, 0}, math::Identity(), {1, 1, 1}),
         Shape::Capsule({0, 1.4f, 0}, {0, 4, 0}, 0.5f), true},
        {"spheres", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({0, 1.9f, 0}, 1), true},
        {"spheres apart", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({0, 2.1f, 0}, 1), false},
        {"parallel capsules", Shape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
         Shape::Capsule({0.9f, 1, 0}, {0.9f, 3, 0}, 0.5f), true},
        {"crossed capsules apart", Shape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.4f),
         Shape::Capsule({0, 1, -1}, {0, 1, 1}, 0.4f), false},
        {"capsule and sphere", Shape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f), Shape::Sphere({0, 3, 0}, 0.6f),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tried both ways round, since the answer must not depend on which kind of shape comes
        // first.
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps);
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps);
    }
}

TEST_F(PhysicsTest, ColliderShapesFollowTheirObject) {
    Object* o = world.CreateObject("Box");
    o->GetTransform().SetPosition({10, 0, 0});
    o->GetTransform().SetLocalRotation(math::Euler(0, 90, 0));
    // The scale acts along the object's own axes before the turn, so the doubled local x ends up
    // along world z.
    o->GetTransform().SetLocalScale({2, 1, 1});
    auto* box = o->AddComponent<BoxCollider>();
    box->SetCenter({0, 0, 1}); // local +z turns to world +x
    box->SetSize({1, 1, 4});
    // World box: centre (11, 0, 0); 4 long along x, 2 (scaled) along z.
    const Bounds b = box->GetBounds();
    EXPECT_NEAR(b.center.x, 11, 1e-4);
    EXPECT_NEAR(b.extents.x, 2, 1e-4);
    EXPECT_NEAR(b.extents.z, 1, 1e-4);
    struct Probe {
        Vec3 point;
        bool inside;
    };
    // The box ends at x = 11 + 2 = 13, z = 1 and y = 0.5, and the points lie 0.1 to either side of
    // those faces.
    for (const Probe& p : std::vector<Probe>{{{12.9f, 0, 0}, true},
                                             {{13.1f, 0, 0}, false},
                                             {{11, 0, 0.9f}, true},
                                             {{11, 0, 1.1f}, false},
                                             {{11, 0.6f, 0}, false}}) {
        SCOPED_TRACE(p.point.x + p.point.z);
        EXPECT_EQ(box->ContainsPoint(p.point), p.inside);
    }

    Object* c = world.CreateObject("Capsule");
    c->GetTransform().SetLocalScale({1, 1, 3});
    auto* capsule = c->AddComponent<CapsuleCollider>();
    capsule->SetDirection(CapsuleDirection::Z);
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2);
    // Height scales with z (6 from end to end), the radius with the largest other axis.
    const Shape s = capsule->WorldShape();
    // p0 and p1 are the centres of the round ends, not the tips: 2 * 3 = 6 from tip to tip, less a
    // radius of 0.5 at each end, leaves 5. The tips are at z = 3 and -3.
    EXPECT_NEAR(glm::distance(s.p0, s.p1), 5.0f, 1e-4);
    EXPECT_TRUE(capsule->ContainsPoint({0, 0, 2.9f}));
    EXPECT_FALSE(capsule->ContainsPoint({0, 0, 3.1f}));
}

// A box's world shape is kept between reads; every change that moves it is
// seen at the next read, and the contact pass sees it too.
TEST_F(PhysicsTest, KeptBoxShapesFollowEveryChange) {
    Object* parent = world.CreateObject("Parent");
    Object* zone = Zone("Zone", {0, 0, 0});
    auto* box = zone->GetComponent<BoxCollider>();
    // Read once before anything changes, so that a shape is already kept and the reads below would
    // show it if it were not renewed.
    EXPECT_NEAR(box->GetBounds().center.x, 0, 1e-5);
    zone->GetTransform().SetParent(&parent->GetTransform());
    parent->GetTransform().SetPosition({5, 0, 0}); // a parent's move
    EXPECT_NEAR(box->GetBounds().center.x, 5, 1e-5);
    // The half edge of 1 becomes 3 under the parent's scale. With the size of 4 set next it is 2 *
    // 3 = 6.
    parent->GetTransform().SetLocalScale({3, 1, 1});
    EXPECT_NEAR(box->GetBounds().extents.x, 3, 1e-5);
    box->SetSize({4, 2, 2}); // the box's own settings
    EXPECT_NEAR(box->GetBounds().extents.x, 6, 1e-5);
    // The centre offset is scaled too: 5 + 1 * 3 = 8.
    box->SetCenter({1, 0, 0});
    EXPECT_NEAR(box->GetBounds().center.x, 8, 1e-5);
    Object* other = world.CreateObject("Other");
    other->GetTransform().SetPosition({-20, 0, 0});
    // Passing false keeps the local pose, so the zone goes along to the new parent and loses the
    // old scale: -20 + 1 = -19.
    zone->GetTransform().SetParent(&other->GetTransform(), false); // a new parent
    EXPECT_NEAR(box->GetBounds().center.x, -19, 1e-5);
    EXPECT_EQ(box->WorldShape().center, box->GetBounds().center);

    // The box now spans x from -21 to -17, far from the player, so the first step must stay
    // silent.
    Player({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(events.empty());
    other->GetTransform().SetPosition({-1, 0, 0}); // the box now reaches the player
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Zone+Player", "Player+Zone"}));
}

TEST_F(PhysicsTest, OverlapQueriesFindCollidersInCreationOrder) {
    Zone("A", {0, 0, 0});
    Object* b = world.CreateObject("B");
    b->GetTransform().SetPosition({1.5f, 0, 0});
    auto* sphere = b->AddComponent<SphereCollider>();
    Zone("Far", {10, 0, 0});
    Frames(1);
    auto& physics = world.Service<PhysicsWorld>();
    // The sphere reaches down to x = 1.2 - 0.5 = 0.7 and so into A, which ends at 1. B's centre is
    // only 0.3 away.
    const auto all = physics.OverlapSphere({1.2f, 0, 0}, 0.5f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->GetObject()->Name(), "A");
    EXPECT_EQ(all[1], sphere);
    // The last argument set to false leaves triggers out: A is one, B's plain sphere is not.
    EXPECT_EQ(physics.OverlapSphere({1.2f, 0, 0}, 0.5f, false), (std::vector<Collider*>{sphere}));
    // Takes half edges. The box begins at z = 3 - 2.1 = 0.9, within Far's face at z = 1; with 1.9
    // it begins at 1.1 and misses.
    EXPECT_EQ(physics.OverlapBox({10, 0, 3}, {0.5f, 0.5f, 2.1f}).size(), 1u);
    EXPECT_TRUE(physics.OverlapBox({10, 0, 3}, {0.5f, 0.5f, 1.9f}).empty());
    // Hiding the object takes its collider out of the queries at once, with no step in between,
    // and leaves A as the one result.
    b->SetActive(false);
    EXPECT_EQ(physics.OverlapSphere({1.2f, 0, 0}, 0.5f).size(), 1u);
}

TEST(PhysicsDocument, CollidersReadTheirSettingsFromAScene) {
    testsupport::TempDir dir;
    dir.Write("scenes/Field.json", R"({ "scene": "Field", "objects": [
        { "name": "Player", "tag": "Player", "components": [
            { "type": "RigidBody" },
            { "type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": "Z", "center": [0, 1, 0] } ] },
        { "name": "Pad", "position": [0, 0, 1], "components": [
            { "type": "BoxCollider", "size": [2, 1, 2], "isTrigger": true, "enabled": false },
            { "type": "SphereCollider", "radius": 2 } ] } ] })");
    WorldOptions options;
    // The scene is read from this directory, which is removed with dir; dir is declared first and
    // so outlives the world.
    options.dataDir = dir.Str();
    World world(std::move(options));
    ASSERT_TRUE(world.LoadScene("Field"));
    world.Step(kFrame);
    auto* capsule = world.FindObject("Player")->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.25f);
    EXPECT_EQ(capsule->Direction(), CapsuleDirection::Z);
    // A height of 3 along z gives a half length of 1.5, so this checks height and direction
    // together.
    EXPECT_NEAR(capsule->GetBounds().extents.z, 1.5f, 1e-4);
    Object* pad = world.FindObject("Pad");
    auto* box = pad->GetComponent<BoxCollider>();
    EXPECT_TRUE(box->IsTrigger());
    // A collider read as switched off has its settings but does not take part, so the count below
    // is 2: the player's capsule and the pad's sphere.
    EXPECT_FALSE(box->IsRegistered());
    EXPECT_TRUE(pad->GetComponent<SphereCollider>()->IsRegistered());
    EXPECT_EQ(world.Service<PhysicsWorld>().ColliderCount(), 2u);
}
