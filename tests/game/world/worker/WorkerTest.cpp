// Workers on the real data: a farmhand harvests its area's farm into its
// crates, fills the farm's output stack, waits beside it for the next crop
// and walks home when every stack of its area is full; its stats; jobs by
// area; goods that no longer fit stay carried.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/nav/NavAgent.hpp"
#include "game/system/InputManager.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserUpgrade.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/farm/Farm.hpp"
#include "game/world/sites/farm/FarmBuilding.hpp"
#include "game/world/sites/stack/ItemStackArea.hpp"
#include "game/world/sites/worker/WorkerBehaviour.hpp"
#include "game/world/sites/worker/WorkerBuilding.hpp"
#include "game/world/sites/worker/WorkerManager.hpp"
#include "game/world/sites/worker/WorkerStates.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/FirstStage.hpp"
#include "support/HeadlessGame.hpp"

using namespace game;
using testsupport::HeadlessGame;

namespace {

using namespace testsupport::firststage;

float GroundDistance(engine::Vec3 a, engine::Vec3 b) {
    a.y = b.y = 0;
    return glm::length(a - b);
}

class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        ASSERT_TRUE(game.BootToFirstStage());
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 100000);
    }
    void Open(int id) { ASSERT_TRUE(game.OpenBuilding(id, 60 * 6)) << id; }
    WorkerBehaviour* WorkerOf(int house) {
        auto* building = dynamic_cast<WorkerBuilding*>(GameManager::Building()->GetBuilding(house));
        return building ? dynamic_cast<WorkerBehaviour*>(building->GetWorkerComponent(0)) : nullptr;
    }
    FarmBuilding* Farm(int id) {
        return dynamic_cast<FarmBuilding*>(GameManager::Building()->GetBuilding(id));
    }

    HeadlessGame game;
};

} // namespace

TEST_F(WorkerTest, AClosedHouseKeepsItsWorkerHiddenAndOpeningItSetsTheWorkerToWork) {
    WorkerBehaviour* worker = WorkerOf(kHouse1);
    ASSERT_NE(worker, nullptr);
    EXPECT_FALSE(worker->GetObject()->ActiveSelf());
    EXPECT_EQ(GameManager::Worker()->GetWorkerByUpgradeID(1005), nullptr);
    Open(kHouse1);
    EXPECT_TRUE(worker->GetObject()->ActiveInHierarchy());
    EXPECT_EQ(worker->UpgradeID(), 1005);
    EXPECT_EQ(worker->TaskType, TASK_TYPE::Area1);
    EXPECT_EQ(GameManager::Worker()->GetWorkerByUpgradeID(1005), worker);
    // EMPLOYEE_SPEED 300 at a rate of 100 %, EMPLOYEE_STRENGTH 5.
    EXPECT_FLOAT_EQ(worker->Stat.Speed, 3.0f);
    EXPECT_EQ(worker->Stat.CarryAmount, 5);
    // Its own upgrade at level 2 (grade 2: +2 goods, 120 % speed); the
    // parameter change reaches the worker by itself.
    Upgrade* upgrade = UserDataManager::Upgrade()->GetUpgrade(1005);
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(UserDataManager::Upgrade()->TryUpgrade(*upgrade, true));
    ASSERT_TRUE(UserDataManager::Upgrade()->TryUpgrade(*upgrade, true));
    EXPECT_FLOAT_EQ(worker->Stat.Speed, 3.6f);
    EXPECT_EQ(worker->Stat.CarryAmount, 7);
    EXPECT_FLOAT_EQ(worker->GetNavAgent()->Speed(), 3.6f);
    // The upgrade shows the worker's sequence.
    EXPECT_TRUE(game.RunUntil(30, [] { return GameManager::Input()->IsLocked; }));
}

TEST_F(WorkerTest, AWorkerFillsItsFarmsStackThenWaitsAndWalksHomeWhenTheStackIsFull) {
    Open(kTomatoFarm);
    Open(kHouse1);
    WorkerBehaviour* worker = WorkerOf(kHouse1);
    ItemStackArea* stack = Farm(kTomatoFarm)->GetItemStackArea();
    ASSERT_NE(stack, nullptr);
    // Room for four: it harvests four (its load stops at the stack's free
    // room), unloads them and, the stack full, goes home.
    stack->SetMaxStackAmount(4);
    ASSERT_TRUE(game.RunUntil(60 * 60, [&] { return stack->StackAmount() > 0; })) << "never stacked";
    ASSERT_TRUE(game.RunUntil(60 * 30, [&] { return stack->IsFull(); }));
    EXPECT_EQ(stack->StackAmount(), 4);
    EXPECT_EQ(worker->CarryModule()->CarryingAmount(), 0);
    ASSERT_TRUE(game.RunUntil(60 * 30, [&] {
        return GroundDistance(worker->GetTransform().Position(), worker->BasePosition()) < 1.5f;
    })) << "never walked home";
    EXPECT_EQ(worker->FSM().CurrentState(), worker->FSM().Find(WorkerFSMState::Waiting));

    // Room again: back to the farm, and it waits beside the stack while the
    // field grows instead of walking home.
    stack->SetMaxStackAmount(30);
    ASSERT_TRUE(game.RunUntil(60 * 60, [&] { return stack->StackAmount() > 4; }));
    ASSERT_TRUE(game.RunUntil(60 * 60, [&] { return Farm(kTomatoFarm)->Farm()->IsGrowing(); }));
    game.Step(60 * 3);
    EXPECT_GT(GroundDistance(worker->GetTransform().Position(), worker->BasePosition()), 3.0f);
}

TEST_F(WorkerTest, JobsGoOnlyToWorkersOfTheirAreaAndFullStacksHoldThem) {
    Open(kTomatoFarm);
    Open(kCornFarm);
    Open(kHouse2);
    WorkerBehaviour* cornHand = WorkerOf(kHouse2);
    ASSERT_NE(cornHand, nullptr);
    ASSERT_EQ(cornHand->TaskType, TASK_TYPE::Area2);
    std::shared_ptr<WorkerTask> task;
    ASSERT_TRUE(GameManager::Worker()->TryGetTask(cornHand, task));
    auto* farmTask = dynamic_cast<FarmTask*>(task.get());
    ASSERT_NE(farmTask, nullptr);
    EXPECT_EQ(farmTask->GetFarm(), Farm(kCornFarm)->Farm());
    // The corn stack full: no job for the corn hand, even with tomatoes ripe.
    Farm(kCornFarm)->GetItemStackArea()->SetMaxStackAmount(0);
    EXPECT_FALSE(GameManager::Worker()->TryGetTask(cornHand, task));
    EXPECT_EQ(task, nullptr);
}

TEST_F(WorkerTest, GoodsThatNoLongerFitTheStackStayCarried) {
    Open(kTomatoFarm);
    Open(kHouse1);
    WorkerBehaviour* worker = WorkerOf(kHouse1);
    ItemStackArea* stack = Farm(kTomatoFarm)->GetItemStackArea();
    // The worker's load is planned against the stack's room; another worker
    // takes all but one place while this one walks over with its load.
    ASSERT_TRUE(game.RunUntil(60 * 60, [&] {
        auto* farming = dynamic_cast<WorkerFarmingState*>(worker->FSM().CurrentState());
        return farming && farming->SubState() == 1 && worker->CarryModule()->CarryingAmount() >= 3;
    }));
    const int carried = worker->CarryModule()->CarryingAmount();
    stack->SetMaxStackAmount(stack->StackAmount() + 1);
    ASSERT_TRUE(game.RunUntil(60 * 30, [&] { return stack->IsFull(); }));
    game.Step(60);
    EXPECT_EQ(worker->CarryModule()->CarryingAmount(), carried - 1);
    EXPECT_EQ(worker->CarryModule()->CountOf(ITEM_TYPE::TOMATO), carried - 1);
}
