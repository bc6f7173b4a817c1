// Characters: modules found or added once, and NPC walks by navigation with
// their arrival reports.
#include <gtest/gtest.h>

#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavObstacle.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/world/actors/character/AnimationModule.hpp"
#include "game/world/actors/character/NPCBehaviour.hpp"
#include "support/world/ActorFixture.hpp"

using namespace game;
using namespace actors_test;

namespace {

// A module that counts its set-ups.
class CountingModule : public CharacterModuleBase {
public:
    // Runs the base set-up too, so Owner() can be checked on this module.
    void Initialize() override {
        CharacterModuleBase::Initialize();
        ++initialized;
    }
    int initialized = 0;
};

class CharacterTest : public ActorFixture {
protected:
    // Gives an NPC that is ready to walk. The components, the animation module and the child with
    // the Animator are added before Initialize and InitModules, so the set-up finds them in place.
    // The object belongs to the world.
    NPCBehaviour* MakeNpc(engine::Vec3 at) {
        engine::Object* o = world->CreateObject("Npc");
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::NavAgent>()->SetSpeed(4);
        o->AddComponent<engine::RigidBody>();
        o->AddComponent<engine::NavObstacle>()->SetCarving(false);
        auto* npc = o->AddComponent<NPCBehaviour>();
        o->AddComponent<AnimationModule>();
        world->CreateObject("Model", o)->AddComponent<engine::Animator>();
        npc->Initialize();
        npc->InitModules();
        Step(2); // placed on the mesh
        return npc;
    }
    // Reads the animator's run flag, so it tells what is being shown and not whether the agent
    // moves.
    static bool Running(NPCBehaviour* npc) {
        return npc->GetModule<AnimationModule>()->GetAnimator()->GetBool(AnimationModule::RUN_HASH);
    }
};

} // namespace

// MakeNpc does not add a CountingModule, so the first GetModule has to create it and set it up.
// The second must return the same one without another set-up.
TEST_F(CharacterTest, MissingModuleIsAddedAndInitialisedOnce) {
    NPCBehaviour* npc = MakeNpc({5, 0, 0});
    EXPECT_FALSE(npc->GetComponent<engine::NavObstacle>()->Enabled()); // an NPC's own obstacle is off
    EXPECT_FALSE(npc->GetNavAgent()->UpdateRotation());
    EXPECT_FLOAT_EQ(npc->GetNavAgent()->Acceleration(), 999);
    ASSERT_NE(npc->CarryModule(), nullptr); // every character gets a carry

    CountingModule* module = npc->GetModule<CountingModule>();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->initialized, 1);
    EXPECT_EQ(module->Owner(), npc);
    EXPECT_EQ(npc->GetModule<CountingModule>(), module);
    EXPECT_EQ(module->initialized, 1);
    // Counts the components on the object as well, since a spare copy would not show in the
    // returned pointer.
    EXPECT_EQ(npc->GetObject()->GetComponents<CountingModule>().size(), 1u);
    // A new set-up initialises every module again.
    npc->InitModules();
    EXPECT_EQ(module->initialized, 2);
}

TEST_F(CharacterTest, NewMoveReplacesTheOldOneAndOnlyItsArrivalIsReported) {
    NPCBehaviour* npc = MakeNpc({5, 0, 0});
    int first = 0, second = 0;
    npc->SetMovePosition({5, 0, 10}, [&] { ++first; });
    // At speed 4 this covers about 2 of the 10 units, so the first walk is still under way when it
    // is replaced.
    StepSeconds(0.5f);
    EXPECT_TRUE(npc->IsMoving());
    EXPECT_TRUE(Running(npc));
    npc->SetMovePosition({12, 0, 0}, [&] { ++second; });
    // A limit of 600 frames. About 7.3 units are left, under 2 s at speed 4, so running out means
    // the walk is stuck.
    ASSERT_TRUE(RunUntil(60 * 10, [&] { return second > 0; }));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_LT(engine::math::Distance(npc->GetTransform().Position(), {12, 0, 0}),
              NPCBehaviour::ARRIVE_DISTANCE);
    EXPECT_FALSE(npc->IsMoving());
    EXPECT_FALSE(Running(npc));
    EXPECT_TRUE(npc->GetNavAgent()->IsStopped());
    // Standing at the goal for another second must not report the arrival again.
    StepSeconds(1.0f);
    EXPECT_EQ(second, 1);
    // It turned toward where it walked (+x) on the way.
    EXPECT_GT(npc->GetTransform().Forward().x, 0.5f);
}

TEST_F(CharacterTest, UnreachablePointIsNeverReportedUntilSentElsewhere) {
    engine::Object* block = world->CreateObject("Block");
    block->GetTransform().SetPosition({15, 0, 15});
    // Covers 12 to 18 in x and z, so the goal at 15 lies 3 units inside from each side.
    block->AddComponent<engine::NavObstacle>()->SetSize({6, 2, 6});
    NPCBehaviour* npc = MakeNpc({5, 0, 5});
    int arrived = 0;
    npc->SetMovePosition({15, 0, 15}, [&] { ++arrived; }); // the middle of the block
    // The straight way is about 14 units, some 3.5 s at speed 4, so lack of time is not why no
    // arrival comes.
    StepSeconds(10);
    EXPECT_EQ(arrived, 0);
    EXPECT_TRUE(npc->IsMoving());
    // The NPC has stayed outside the block. 2.5 leaves some slack against the 3 units to its side.
    EXPECT_GT(engine::math::Distance(npc->GetTransform().Position(), {15, 0, 15}), 2.5f);

    // Adds 10 instead of 1, so the sum shows who reported: 10 is the new move alone, 11 would mean
    // the dropped one reported too.
    npc->SetMovePosition({5, 0, 5}, [&] { arrived += 10; });
    ASSERT_TRUE(RunUntil(60 * 10, [&] { return arrived > 0; }));
    EXPECT_EQ(arrived, 10);
}

TEST_F(CharacterTest, ArrivalWithinReachIsReportedAtOnceAndMayChainAnotherMove) {
    NPCBehaviour* npc = MakeNpc({5, 0, 0});
    int legs = 0;
    // Already there: the first check reports at once; the callback sends it on.
    npc->SetMovePosition({5.5f, 0, 0}, [&] {
        ++legs;
        npc->SetMovePosition({5, 0, 8}, [&] { ++legs; });
    });
    // No frame has been run since the call, so the first report came from within it, and the
    // chained walk is already active.
    EXPECT_EQ(legs, 1);
    EXPECT_TRUE(npc->IsMoving());
    ASSERT_TRUE(RunUntil(60 * 10, [&] { return legs == 2; }));
    EXPECT_FALSE(npc->IsMoving());
}
