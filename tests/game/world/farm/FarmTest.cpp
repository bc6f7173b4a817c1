// Fields and plants: growth times, growth stages, harvests into the
// harvester's crates and the restart of a fully harvested field.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "game/world/sites/farm/Farm.hpp"
#include "game/world/sites/farm/Plant.hpp"
#include "game/world/stage/item/CrateBehaviour.hpp"
#include "support/Upcalls.hpp"
#include "support/world/ActorFixture.hpp"

using namespace game;
using namespace actors_test;

namespace {

class FarmTest : public ActorFixture {
protected:
    // A new level 0 tomato field (six plants) at `position`, growing for `duration` seconds.
    Farm* Field(float duration, int growthSpeed = 1, engine::Vec3 position = {0, 0, 10}) {
        Farm* farm = Make("Farm_TOMATO_0", position)->GetComponent<Farm>();
        farm->Initialize(SpecDataManager::Instance()->GetSpecItem(ITEM_TYPE::TOMATO), duration, nullptr);
        farm->StartGrowth(growthSpeed);
        return farm;
    }
    Farm* RipeField(engine::Vec3 position = {0, 0, 10}) {
        Farm* farm = Field(0.5f, 1, position);
        StepSeconds(0.6f);
        return farm;
    }
    static bool AllRipe(const Farm* farm) {
        for (const auto& p : farm->Plants)
            if (!p->IsComplete()) return false;
        return true;
    }
    static int Harvested(const Farm* farm) {
        int n = 0;
        for (const auto& p : farm->Plants)
            n += p->IsHarvested ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(FarmTest, CycleLastsTheGrowthTimeAfterParameterAndSpeed) {
    const struct {
        float duration;
        int growthParam;
        int speed;
        float ripeAfter;
    } cases[] = {
        {10, 100, 1, 10},
        {10, 200, 1, 5},
        {9, 100, 3, 3},
        // Guarded: a growth parameter or speed of 0 grows at the normal pace,
        // a field of no growth time is ripe at its first step.
        {10, 0, 1, 10},
        {6, 100, 0, 6},
        {0, 100, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.duration << " s, parameter " << c.growthParam << ", speed " << c.speed);
        SetParameter(PARAMETER_TYPE::FARM_GROWTH_SPEED, c.growthParam);
        Farm* farm = Field(c.duration, c.speed);
        EXPECT_FLOAT_EQ(farm->GetRequireTime(), c.ripeAfter);
        EXPECT_TRUE(farm->IsGrowing());
        if (c.ripeAfter > 0) {
            StepSeconds(c.ripeAfter - 0.1f);
            EXPECT_FALSE(AllRipe(farm));
            EXPECT_TRUE(farm->IsGrowing());
        }
        StepSeconds(0.2f);
        EXPECT_TRUE(AllRipe(farm));
        EXPECT_FALSE(farm->IsGrowing());
        for (const auto& p : farm->Plants)
            EXPECT_TRUE(p->GetComponent<engine::BoxCollider>()->Enabled());
        world->Destroy(farm->GetObject());
    }
    EXPECT_TRUE(engine::Log::Contains("FARM_GROWTH_SPEED", engine::LogLevel::Warning));
}

TEST_F(FarmTest, PlantShowsTheStageOfItsProgress) {
    Plant* plant = Field(100)->Plants[0].Get();
    ASSERT_EQ(plant->PlantModels.size(), 4u);
    const struct {
        float progress;
        int shown;
        bool ripe;
    } cases[] = {{0, 0, false}, {0.5f, 2, false}, {0.99f, 3, false}, {1, 3, true}, {0.2f, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        plant->SetProgress(c.progress); // a ripe plant ignores later calls
        const float scale = c.ripe ? 1.0f : c.progress;
        for (int i = 0; i < 4; ++i) {
            engine::Object* model = plant->PlantModels[static_cast<size_t>(i)].Get();
            EXPECT_EQ(model->ActiveSelf(), i == c.shown) << "model " << i;
            EXPECT_FLOAT_EQ(model->GetTransform().LocalScale().x, scale);
        }
        EXPECT_EQ(plant->IsComplete(), c.ripe);
        EXPECT_EQ(plant->GetComponent<engine::BoxCollider>()->Enabled(), c.ripe);
    }
    // A new cycle turns the plant to a whole number of degrees.
    plant->ResetPlant();
    const float yaw = plant->GetTransform().LocalEulerAngles().y;
    EXPECT_NEAR(yaw, std::round(yaw), 1e-3f);
    EXPECT_FALSE(plant->IsComplete());
}

TEST_F(FarmTest, HarvestFillsTheCarryAndAFullCarryRefuses) {
    testsupport::GuideProgressLog guide;
    testsupport::Lent<IGuidePointer> lent(*world, guide);
    const auto& progress = guide.reports;
    Player()->Stat.CarryAmount = 3;
    Farm* farm = RipeField();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(farm->Plants[static_cast<size_t>(i)]->TryHarvest(Player()));
    EXPECT_EQ(Carry()->CountOf(ITEM_TYPE::TOMATO), 3);
    EXPECT_EQ(progress.size(), 3u);
    EXPECT_EQ(progress.front(), std::make_tuple(QUEST_TYPE::FARM, 101, 1));

    // Full: the plant stays ripe and unpicked, nothing is reported.
    Plant* next = farm->Plants[3].Get();
    EXPECT_FALSE(next->TryHarvest(Player()));
    EXPECT_TRUE(next->IsComplete());
    EXPECT_FALSE(next->IsHarvested);
    EXPECT_TRUE(next->PlantModels[3]->ActiveSelf());
    EXPECT_EQ(progress.size(), 3u);
    // A picked plant cannot be picked again.
    Player()->Stat.CarryAmount = 10;
    EXPECT_FALSE(farm->Plants[0]->TryHarvest(Player()));
    EXPECT_EQ(Carry()->CarryingAmount(), 3);

    // The goods fly from their plants into the farmer's crates.
    StepSeconds(0.5f);
    ASSERT_EQ(Carry()->CrateCount(), 1);
    EXPECT_EQ(Carry()->GetCrate(0)->Items.size(), 3u);
}

TEST_F(FarmTest, OnlyAFullyHarvestedFieldGrowsAgain) {
    Player()->Stat.CarryAmount = 20;
    Farm* farm = RipeField();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(farm->Plants[static_cast<size_t>(i)]->TryHarvest(Player()));
    StepSeconds(2.0f);
    EXPECT_FALSE(farm->IsGrowing()); // waits for its last plant
    EXPECT_EQ(Harvested(farm), 5);

    Plant* last = farm->Plants[5].Get();
    ASSERT_TRUE(last->TryHarvest(Player()));
    EXPECT_TRUE(farm->IsGrowing()); // the new cycle starts within the last harvest
    EXPECT_FLOAT_EQ(farm->Timer(), 0);
    for (const auto& p : farm->Plants)
        EXPECT_FALSE(p->IsComplete());
    Step();
    EXPECT_EQ(Harvested(farm), 0);
    EXPECT_TRUE(last->PlantModels[0]->ActiveSelf()); // shown again at the next growth step
    StepSeconds(0.6f);
    EXPECT_TRUE(AllRipe(farm));
    EXPECT_EQ(Carry()->CountOf(ITEM_TYPE::TOMATO), 6);
}

TEST_F(FarmTest, WalkingOverRipePlantsHarvestsThem) {
    Player()->Stat.CarryAmount = 20;
    Farm* farm = RipeField({0, 0, 0});
    // The farmer stands on the first plant; his reach takes every plant it touches.
    Player()->GetTransform().SetPosition(farm->Plants[0]->GetTransform().Position());
    StepSeconds(0.2f);
    const int picked = Harvested(farm);
    EXPECT_GE(picked, 1);
    EXPECT_LT(picked, 6);
    EXPECT_EQ(Carry()->CountOf(ITEM_TYPE::TOMATO), picked);
    // Standing on does not pick again; a full carry walking on picks nothing.
    StepSeconds(0.5f);
    EXPECT_EQ(Harvested(farm), picked);
    Player()->Stat.CarryAmount = picked;
    Player()->GetTransform().SetPosition(farm->Plants[5]->GetTransform().Position());
    StepSeconds(0.2f);
    EXPECT_EQ(Harvested(farm), picked);
}
