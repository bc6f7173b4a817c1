// The device services' main-thread queue and the simulated social network.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.hpp"
#include "platform/DeviceServices.hpp"
#include "platform/SimulatedSocialNetwork.hpp"
#include "platform/SimulatedVibrator.hpp"

TEST(DeviceServicesTest, AnswersArriveOnALaterFrame) {
    engine::World world;
    auto& device = platform::DeviceServices::Of(world);
    int calls = 0;
    device.Post([&] { ++calls; });
    EXPECT_EQ(calls, 0); // never inside the call
    world.Step(1.0f / 60);
    EXPECT_EQ(calls, 1);
    world.Step(1.0f / 60);
    EXPECT_EQ(calls, 1);

    auto& social = static_cast<platform::SimulatedSocialNetwork&>(device.Social());
    bool answered = false;
    social.Init([&] { answered = true; });
    social.ActivateApp(); // before initialisation: ignored
    world.Step(1.0f / 60);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(social.IsInitialized());
    social.ActivateApp();
    EXPECT_EQ(social.ActivationCount(), 1);

    // A service replaced while an answer is on its way: the old answer is dropped.
    auto fresh = std::make_unique<platform::SimulatedSocialNetwork>(device);
    social.Init([&] { answered = false; });
    device.SetSocial(std::move(fresh));
    world.Step(1.0f / 60);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(device.Social().IsInitialized());
}

TEST(DeviceServicesTest, TheVibratorKeepsOnlyItsLatestCalls) {
    // A session of many harvests must not grow the record without end.
    platform::SimulatedVibrator vibrator;
    const int calls = static_cast<int>(platform::SimulatedVibrator::kMaxCalls) * 3 + 7;
    for (int i = 1; i <= calls; ++i)
        vibrator.Vibrate(i);
    EXPECT_LE(vibrator.Calls().size(), platform::SimulatedVibrator::kMaxCalls);
    EXPECT_EQ(vibrator.Calls().back().milliseconds, calls);
    EXPECT_EQ(vibrator.Calls().back().kind, "duration");
}
