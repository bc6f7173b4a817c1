// The animation controller stand-in: parameters by name and states by layer.
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "engine/core/World.hpp"

using namespace engine;

// Checks that parameters can be reached by text or by hash, and that playing a state changes only
// the layer that holds it.
TEST(AnimatorTest, ParametersAndStatesByName) {
    World world;
    auto* anim = world.CreateObject("Model")->AddComponent<Animator>();
    anim->AddLayer({"Idle", "Walk"});
    anim->AddLayer({"Wave"});

    // A parameter that was never set reads as false.
    EXPECT_FALSE(anim->GetBool("Running"));
    anim->SetBool(Animator::StringToHash("Running"), true);
    EXPECT_TRUE(anim->GetBool("Running"));
    EXPECT_EQ(Animator::StringToHash("Running"), Animator::StringToHash(std::string("Running")));
    EXPECT_NE(Animator::StringToHash("Running"), Animator::StringToHash("Carrying"));

    EXPECT_EQ(anim->CurrentState(0), "Idle");
    EXPECT_TRUE(anim->Play("Wave")); // the first layer that has it
    EXPECT_EQ(anim->CurrentState(1), "Wave");
    EXPECT_EQ(anim->CurrentState(0), "Idle");
    EXPECT_FALSE(anim->Play("Jump"));
    // Walk exists only in layer 0, so asking for it in layer 1 fails.
    EXPECT_FALSE(anim->Play("Walk", 1));
    // Only the successful Play counts; the two refused calls do not.
    EXPECT_EQ(anim->PlayCount(), 1);
}
