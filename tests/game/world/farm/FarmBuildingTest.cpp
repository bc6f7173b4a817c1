// The farm building: its field and output stack by level, the workers' task,
// the counter demand, the ad pickup every 300 s and the income value.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Registry.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/IWorkers.hpp"
#include "game/world/sites/building/PurchaseArea.hpp"
#include "game/world/sites/counter/CounterManager.hpp"
#include "game/world/sites/farm/Farm.hpp"
#include "game/world/sites/farm/FarmBuilding.hpp"
#include "game/world/sites/farm/IFarmADItem.hpp"
#include "game/world/sites/stack/ItemStackArea.hpp"
#include "game/world/stage/save/SaveManager.hpp"
#include "support/world/ActorFixture.hpp"

namespace actors_test {

// A stand-in for the ad pickup of a farm: shows itself when spawned.
class TestFarmADItem : public engine::Component, public game::IFarmADItem {
public:
    void Initialize(game::ITEM_TYPE type, int amount) override { initialized.emplace_back(type, amount); }
    void SpawnADItem(int amount) override {
        spawned.push_back(amount);
        GetObject()->SetActive(true);
    }
    std::vector<std::pair<game::ITEM_TYPE, int>> initialized;
    std::vector<int> spawned;
};
ENGINE_REGISTER_COMPONENT(TestFarmADItem);

} // namespace actors_test

using namespace game;
using namespace actors_test;

namespace {

constexpr int kTomatoFarm = 10002; // level rows: 8 s, 7 s, 6 s; ad goods 10, 12, 15; stack 30, 45, 60

class FarmBuildingTest : public ActorFixture {
protected:
    std::string GameInitScene() const override {
        std::string doc = kGameInitScene;
        const std::string from = R"("model": ["Item_TOMATO"])";
        doc.replace(doc.find(from), from.size(),
                    R"("model": ["Item_TOMATO"], "_adItemTemplate": "TestADItem")");
        // The sales counter's demand, which the farm registers its kind with.
        const std::string children = R"("children": [)";
        doc.insert(doc.find(children) + children.size(),
                   R"( { "name": "Counter", "components": [ { "type": "CounterManager" } ] },)");
        return doc;
    }
    std::string StageScene() const override {
        return R"({ "scene": "Farm_10000", "objects": [
          { "name": "Ground", "components": [ { "type": "NavSurface", "center": [0, -0.5, 0], "size": [60, 1, 60] } ] },
          { "template": "Player", "name": "Player", "position": [0, 0, -12] },
          { "template": "FarmBuilding", "name": "TomatoFarm", "active": false, "position": [-10, 0, 5],
            "components": [ { "type": "FarmBuilding", "ID": 10002 } ] } ] })";
    }
    void BeforeBoot() override {
        dir.Write("templates/TestADItem.json",
                  R"({ "template": "TestADItem", "object": { "name": "TestADItem",
                       "components": [ { "type": "TestFarmADItem" } ] } })");
        game::SetUpward<IWorkers>(*world, &workers);
    }

    // Switches the farm on (as the stage's helper does) and lets it run its first frame.
    FarmBuilding* SwitchOn() {
        engine::Object* o = nullptr; // switched off, so found among the roots
        for (engine::Object* root : world->Roots())
            if (root->Name() == "TomatoFarm") o = root;
        o->SetActive(true);
        Step();
        return o->GetComponent<FarmBuilding>();
    }
    // A purchase of the next step, revealed as the build sequence does.
    void BuildNext(FarmBuilding* farm) {
        ASSERT_TRUE(UserDataManager::Building()->TryBuild(kTomatoFarm));
        farm->CompleteBuild();
    }
    TestFarmADItem* Pickup(FarmBuilding* farm) const {
        return farm->ADItem()->GetComponent<TestFarmADItem>();
    }

    // The counter's demand of the farm's kind: (kind, level of its demand row, on sale).
    std::vector<std::tuple<ITEM_TYPE, int, bool>> Demands() const {
        std::vector<std::tuple<ITEM_TYPE, int, bool>> out;
        for (const FarmItemInfo& info : GameManager::Counter()->FarmItemInfos())
            out.emplace_back(info.ItemType(), info.SpecItemRequire ? info.SpecItemRequire->level : -1,
                             info.IsUnlock);
        return out;
    }

    std::vector<std::shared_ptr<WorkerTask>> tasks, removed;
    // Notes the farms' tasks given to and taken from the worker registry.
    struct Workers : IWorkers {
        explicit Workers(FarmBuildingTest& t) : test(t) {}
        FarmBuildingTest& test;
        void AddTask(std::shared_ptr<WorkerTask> task) override { test.tasks.push_back(task); }
        void RemoveTask(std::shared_ptr<WorkerTask> task) override { test.removed.push_back(task); }
    } workers{*this};
};

} // namespace

TEST_F(FarmBuildingTest, ClosedFarmPreparesItsFieldStackAndPickupSwitchedOff) {
    FarmBuilding* farm = SwitchOn();
    ASSERT_NE(farm->Farm(), nullptr);
    EXPECT_FALSE(farm->Farm()->GetObject()->ActiveSelf());
    EXPECT_EQ(farm->Farm()->Plants.size(), 6u);
    EXPECT_EQ(farm->Farm()->GetObject()->Parent(), farm->GetObject());
    EXPECT_EQ(farm->GetObject()->FindChild("DisplayFarm"), nullptr); // the placeholder is gone

    ItemStackArea* stack = farm->GetItemStackArea();
    EXPECT_FALSE(stack->GetObject()->ActiveSelf());
    EXPECT_EQ(stack->MaxStackAmount(), 30);
    EXPECT_TRUE(GameManager::Save()->IsRegistered("Stack_10000_TOMATO"));

    ASSERT_EQ(tasks.size(), 1u);
    auto task = std::dynamic_pointer_cast<FarmTask>(tasks[0]);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->GetFarm(), farm->Farm());
    EXPECT_EQ(task->TaskType, TASK_TYPE::Area1);
    ASSERT_EQ(Demands().size(), 1u);
    EXPECT_EQ(Demands()[0], std::make_tuple(ITEM_TYPE::TOMATO, 0, false));

    ASSERT_NE(farm->ADItem(), nullptr);
    EXPECT_FALSE(farm->ADItem()->ActiveSelf());
    EXPECT_EQ(Pickup(farm)->initialized, (std::vector<std::pair<ITEM_TYPE, int>>{{ITEM_TYPE::TOMATO, 0}}));
    EXPECT_EQ(farm->ADItem()->GetTransform().Position(),
              farm->GetObject()->FindChild("ADItemParent")->GetTransform().Position());
    EXPECT_EQ(farm->GetGoldValue(), 0);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(farm->ADItemTimer(), 0); // no pickup timer while closed
}

TEST_F(FarmBuildingTest, EachBuildMakesTheFieldOfTheNewLevelAndRestartsGrowth) {
    FarmBuilding* farm = SwitchOn();
    BuildNext(farm); // opens it
    Farm* field = farm->Farm();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->GetObject()->ActiveSelf());
    EXPECT_TRUE(field->IsGrowing());
    EXPECT_FLOAT_EQ(field->GetRequireTime(), 8);
    EXPECT_TRUE(farm->GetItemStackArea()->GetObject()->ActiveSelf());
    EXPECT_EQ(farm->GetItemStackArea()->MaxStackAmount(), 30);
    ASSERT_EQ(Demands().size(), 1u); // the same kind, now on sale
    EXPECT_EQ(Demands().back(), std::make_tuple(ITEM_TYPE::TOMATO, 0, true));
    EXPECT_EQ(farm->GetGoldValue(), 6);        // whole part of 8 / 60 x 8 x 6
    EXPECT_EQ(GameManager::GetGoldValue(), 6); // the stage's registered buildings
    StepSeconds(4);

    BuildNext(farm); // level 1: a new field of nine plants, growing from zero
    Step();
    EXPECT_EQ(farm->Farm()->Plants.size(), 9u);
    EXPECT_NE(farm->Farm(), field);
    EXPECT_FLOAT_EQ(farm->Farm()->GetRequireTime(), 7);
    EXPECT_LT(farm->Farm()->Timer(), 0.1f);
    EXPECT_EQ(farm->GetItemStackArea()->MaxStackAmount(), 45);
    EXPECT_EQ(farm->GetGoldValue(), 8); // whole part of 7 / 60 x 8 x 9
    ASSERT_EQ(tasks.size(), 1u);        // the task is made once and follows the field
    EXPECT_EQ(std::dynamic_pointer_cast<FarmTask>(tasks[0])->GetFarm(), farm->Farm());

    // The guide looks at the pad for a build, at the farm otherwise.
    EXPECT_EQ(farm->GetGuideTarget(QUEST_TYPE::BUILD, kTomatoFarm), &farm->GetPurchaseArea()->GetTransform());
    EXPECT_EQ(farm->GetGuideTarget(QUEST_TYPE::FARM, 101), &farm->GetTransform());

    // Removing the farm removes its task from the workers.
    world->Destroy(farm->GetObject());
    Step();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], tasks[0]);
}

TEST_F(FarmBuildingTest, SavedStackIsRestoredUpToTheLimitOfTheRecordLevel) {
    // Level 1 when the farm comes up: 30 x 1 + 30 = 60, whatever value5 says.
    ASSERT_TRUE(UserDataManager::Building()->TryBuild(kTomatoFarm));
    ASSERT_TRUE(UserDataManager::Building()->TryBuild(kTomatoFarm));
    world->Service<engine::SaveStore>().SetText("Stack_10000_TOMATO", "80");
    FarmBuilding* farm = SwitchOn();
    ItemStackArea* stack = farm->GetItemStackArea();
    EXPECT_EQ(stack->StackAmount(), 60);
    EXPECT_EQ(stack->MaxStackAmount(), 45); // the open farm's activation set value5; the goods stay
    EXPECT_TRUE(stack->IsFull());
}

TEST_F(FarmBuildingTest, AdPickupComesEvery300SecondsOfOpenTimeWhileNoneIsShown) {
    FarmBuilding* farm = SwitchOn();
    BuildNext(farm);
    TestFarmADItem* pickup = Pickup(farm);
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10); ++i)
            world->Step(0.1f);
    };
    run(299.5f);
    EXPECT_TRUE(pickup->spawned.empty());
    run(1.0f);
    EXPECT_EQ(pickup->spawned, std::vector<int>{10}); // value4 of level 0
    EXPECT_TRUE(farm->ADItem()->ActiveSelf());
    run(50);
    EXPECT_EQ(pickup->spawned.size(), 1u); // the timer stands still while it is shown
    farm->ADItem()->SetActive(false);      // taken or hidden
    run(299.5f);
    EXPECT_EQ(pickup->spawned.size(), 1u);
    run(1.0f);
    EXPECT_EQ(pickup->spawned.size(), 2u);
}

TEST_F(FarmBuildingTest, WorkersSeeTheTaskHeldWhenTheStackIsFullOrTheFieldGone) {
    FarmBuilding* farm = SwitchOn();
    BuildNext(farm);
    ASSERT_EQ(tasks.size(), 1u);
    const WorkerTask& task = *tasks[0];
    EXPECT_FALSE(task.IsHold()); // growing, with room on the stack
    ItemStackArea* stack = farm->GetItemStackArea();
    for (int i = 0; i < stack->MaxStackAmount(); ++i)
        stack->AddItem(Good(ITEM_TYPE::TOMATO));
    EXPECT_TRUE(task.IsHold());
    stack->SetMaxStackAmount(stack->MaxStackAmount() + 1);
    EXPECT_FALSE(task.IsHold());
    world->Destroy(farm->Farm()->GetObject());
    Step();
    EXPECT_TRUE(task.IsHold());
}

TEST(FarmGoldValueTest, WholePartOfGrowthMinutesTimesPriceTimesPlants) {
    const struct {
        int growthSeconds, price, plants, gold;
    } cases[] = {
        {30, 10, 6, 30}, {8, 5, 6, 4},
        {7, 5, 9, 5},    {10, 20, 9, 30}, // exactly 30, which a floating product puts just below
        {59, 1, 1, 0},   {0, 10, 6, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FarmBuilding::GoldValue(c.growthSeconds, c.price, c.plants), c.gold)
            << c.growthSeconds << " s, price " << c.price << ", " << c.plants << " plants";
}
