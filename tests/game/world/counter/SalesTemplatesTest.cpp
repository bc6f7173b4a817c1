// The shipped templates of the counter building, the customers, the money
// element and the bubbles: they load from the real data directory and are
// wired as the sales objects need them; and on the real first stage a
// customer buys the farmer's tomatoes and the farmer collects the money.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Math.hpp"
#include "game/ui/bubble/UIGame_Bubble_Money.hpp"
#include "game/ui/bubble/UIGame_Bubble_Require.hpp"
#include "game/ui/bubble/UIGame_Bubble_Stack.hpp"
#include "game/ui/bubble/UIGame_CarryingFull.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/actors/money/MoneyBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/counter/Counter.hpp"
#include "game/world/sites/counter/CounterBuilding.hpp"
#include "game/world/sites/counter/CounterManager.hpp"
#include "game/world/sites/counter/CustomerBehaviour.hpp"
#include "game/world/sites/counter/CustomerSpawner.hpp"
#include "game/world/sites/stack/CrateStackBehaviour.hpp"
#include "game/world/sites/stack/MoneyStack.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/save/SaveManager.hpp"
#include "support/StageWorld.hpp"

using namespace game;

namespace {

// Checks the shipped data at two depths. The first fixture builds a bare world on the real data
// directory and inspects component wiring on template roots, without entering a stage. The second
// enters GameInit and then Farm_10000, and its tests reach the running game through GameManager
// and UserDataManager. The sale test depends on its order: building flags are set before the
// scenes are entered, goods reach the counter before a customer can pay, and the balance is read
// before the farmer touches the money.
class SalesTemplatesTest : public ::testing::Test {
protected:
    SalesTemplatesTest() {
        engine::WorldOptions options;
        options.dataDir = FARMSTAND_DATA_DIR;
        world = std::make_unique<engine::World>(std::move(options));
        world->MakeCurrent();
    }
    // A missing template or component is recorded with EXPECT, which does not stop the test, so a
    // caller that dereferences the result needs its own ASSERT first. The conditional skips the
    // component lookup when the template is missing; a wrong name then gives two recorded failures
    // and a null pointer.
    template <class T> T* Root(const std::string& name) {
        engine::TemplateRef t = world->Documents().GetTemplate(name);
        EXPECT_TRUE(t) << name;
        T* component = t ? t.Get<T>() : nullptr;
        EXPECT_NE(component, nullptr) << name;
        return component;
    }
    std::unique_ptr<engine::World> world;
};

} // namespace

TEST_F(SalesTemplatesTest, CounterBuilding) {
    CounterBuilding* building = Root<CounterBuilding>("CounterBuilding");
    ASSERT_NE(building, nullptr);
    EXPECT_NE(building->GetPurchaseArea(), nullptr);
    Counter* counter = building->Counter();
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(counter->MoneyStack(), nullptr);
    EXPECT_EQ(counter->MoneyStack()->MoneyMaxAmount, 48);
    // The size is asserted before element 0 is read, since indexing an empty list would be out of
    // range.
    ASSERT_EQ(counter->CustomerSpawner().size(), 1u);
    CustomerSpawner* spawner = counter->CustomerSpawner()[0].Get();
    ASSERT_NE(spawner, nullptr);
    EXPECT_NE(spawner->StartPoint(), nullptr);
    // Every kind the first stage brings to its counter (six) has a place.
    EXPECT_GE(counter->StackParentCount(), 6u);
}

TEST_F(SalesTemplatesTest, CustomersMoneyAndBubbles) {
    // An ASSERT in this loop leaves the whole test body, so a broken Customer_1 also skips
    // Customer_2 and the bubble checks below.
    for (const char* name : {"Customer_1", "Customer_2"}) {
        CustomerBehaviour* customer = Root<CustomerBehaviour>(name);
        ASSERT_NE(customer, nullptr);
        EXPECT_EQ(customer->GroupID, 0) << name;
        CarryModule* carry = customer->GetObject()->GetComponent<CarryModule>();
        ASSERT_NE(carry, nullptr) << name;
        EXPECT_TRUE(carry->StorageTransform) << name;
    }
    EXPECT_NE(Root<MoneyBehaviour>("MoneyElement"), nullptr);

    UIGame_Bubble_Require* require = Root<UIGame_Bubble_Require>("Bubble_Require");
    ASSERT_NE(require, nullptr);
    EXPECT_NE(require->Icon(), nullptr);
    EXPECT_NE(require->AmountText(), nullptr);
    EXPECT_NE(require->AmountSlider(), nullptr);
    EXPECT_NE(require->WaitTimer(), nullptr);
    UIGame_Bubble_Money* money = Root<UIGame_Bubble_Money>("Bubble_Money");
    ASSERT_NE(money, nullptr);
    EXPECT_NE(money->AmountText(), nullptr);
    UIGame_Bubble_Stack* stack = Root<UIGame_Bubble_Stack>("Bubble_Stack");
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(stack->AmountText(), nullptr);
    EXPECT_NE(stack->Icon(), nullptr);
    EXPECT_NE(Root<UIGame_CarryingFull>("Bubble_Full"), nullptr);
}

namespace {

// The real data set and documents, a system object without its boot, a new game.
class RealCounter : public testsupport::RealDataStage {};

} // namespace

TEST_F(RealCounter, ClosedOnANewGame) {
    Enter("GameInit");
    Enter("Farm_10000");
    // A null pointer stays null through dynamic_cast and a building of another class becomes null,
    // so the one assert below covers both.
    auto* building = dynamic_cast<CounterBuilding*>(GameManager::Building()->GetBuilding(10003));
    ASSERT_NE(building, nullptr);
    EXPECT_FALSE(building->Counter()->GetObject()->ActiveSelf());
    EXPECT_TRUE(GameManager::Save()->IsRegistered("Counter_10000"));
    EXPECT_FALSE(building->GetPurchaseArea()->GetObject()->ActiveSelf()) << "it waits for the tomato farm";
    EXPECT_FALSE(engine::Log::Contains("", engine::LogLevel::Error));
}

TEST_F(RealCounter, ACustomerBuysTheFarmersTomatoesAndTheFarmerCollects) {
    // The flags are written before the scenes are entered, so the stage starts with both buildings
    // open. Without them the counter object is inactive, as the test above shows.
    for (int id : {10002, 10003})
        UserDataManager::Building()->GetBuildingData(id)->IsOpen = true;
    Enter("GameInit");
    Enter("Farm_10000");
    auto* building = dynamic_cast<CounterBuilding*>(GameManager::Building()->GetBuilding(10003));
    ASSERT_NE(building, nullptr);
    Counter* counter = building->Counter();
    ASSERT_TRUE(counter->GetObject()->ActiveSelf());
    // Checked before the long wait below: with nothing on sale a customer has nothing to order,
    // and the cause would be hidden behind a timeout.
    ASSERT_TRUE(GameManager::Counter()->GetItemRequirement()) << "the open tomato farm put tomatoes on sale";

    // The farmer brings eight tomatoes to the counter.
    PlayerBehaviour* player = GameManager::Player();
    ItemInfo* tomato = GameManager::Item()->GetItem(ITEM_TYPE::TOMATO);
    for (int i = 0; i < 8; ++i)
        player->CarryModule()->AddItem(tomato->GetPoolItem(), false, true);
    // The farmer is placed 1.8 units along +z from the counter instead of walking there. The
    // unloading is not called directly; the wait below watches the carried amount fall to zero.
    player->Warp(counter->GetTransform().Position() + engine::Vec3(0, 0, 1.8f));
    ASSERT_TRUE(
        RunUntil(testsupport::Frames(3), [&] { return player->CarryModule()->CarryingAmount() == 0; }));
    ASSERT_NE(counter->GetStack(ITEM_TYPE::TOMATO), nullptr);

    // Customers walk in, order, take tomatoes and pay onto the money stack.
    MoneyStack* money = counter->MoneyStack();
    // A count above zero is not enough, because a payment arrives as several elements. Waiting for
    // the spawning to end as well keeps the amount read next from being a partial sum.
    ASSERT_TRUE(RunUntil(testsupport::Frames(90), [&] { return money->Count() > 0 && !money->IsSpawning(); }))
        << "a customer paid within 90 s";
    const int laidOut = money->StackAmount();
    // Customers pay per item, so the sum is a whole multiple of the unit price. At a price of 5,
    // three tomatoes would lay out 15, and 15 % 5 is 0.
    EXPECT_EQ(laidOut % tomato->Spec->price, 0);

    // The farmer walks onto the stack and the money is credited.
    const int before = UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY);
    player->Warp(money->GetTransform().Position());
    ASSERT_TRUE(RunUntil(testsupport::Frames(5), [&] {
        return UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY) > before;
    }));
    // The wait ends at the first rise of the balance, so the whole laid-out sum must be credited
    // by then: from 100 with 15 on the stack, at least 115. It is a lower bound because another
    // customer may pay in the meantime.
    EXPECT_GE(UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY), before + laidOut);
    EXPECT_FALSE(engine::Log::Contains("", engine::LogLevel::Error));
}
