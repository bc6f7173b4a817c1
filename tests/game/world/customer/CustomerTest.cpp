// Customers: who takes items at the counter and when, paying for what was
// taken, waiting without an order while nothing is on sale, and the lines
// of a spawner from spawn to leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/math/Math.hpp"
#include "game/ui/bubble/UIGame_Bubble_Require.hpp"
#include "game/world/actors/money/MoneyBehaviour.hpp"
#include "game/world/sites/counter/Counter.hpp"
#include "game/world/sites/counter/CounterBuilding.hpp"
#include "game/world/sites/counter/CustomerBehaviour.hpp"
#include "game/world/sites/counter/CustomerSpawner.hpp"
#include "game/world/sites/stack/CrateStackBehaviour.hpp"
#include "game/world/sites/stack/MoneyStack.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "support/world/SalesFixture.hpp"

using namespace game;
using namespace sales;

namespace {

SalesData FixedOrders() {
    SalesData d;
    d.demand = {{"TOMATO", 0, 3, 3, 10}, {"CORN", 0, 3, 3, 10}};
    return d;
}

class CustomerTest : public ::testing::Test {
protected:
    explicit CustomerTest(const SalesData& data = FixedOrders()) : w(data) {}

    // The counter open with its piles as saved; the spawner's own loop
    // stopped unless `spawning`.
    void Enter(const std::string& piles, bool spawning = false) {
        if (!piles.empty()) w.Store().SetText("Counter_10000", piles);
        w.OpenCounter();
        w.WriteStage(kCounterBuilding);
        w.EnterStage();
        counter = w.Find<CounterBuilding>("Buildings/Shop")->Counter();
        spawner = counter->CustomerSpawner()[0].Get();
        money = counter->MoneyStack();
        if (!spawning) spawner->StopSpawn();
    }
    // A customer standing at its slot that starts ordering `kind` at once.
    CustomerBehaviour* Ordering(ITEM_TYPE kind) {
        for (ITEM_TYPE k : {ITEM_TYPE::TOMATO, ITEM_TYPE::CORN})
            w.SetOnSale(k, k == kind);
        CustomerBehaviour* c = spawner->SpawnCustomer();
        const auto slots = spawner->OrderCustomers();
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i] == c) c->GetNavAgent()->Warp(spawner->OrderPosition(static_cast<int>(i)));
        c->FSM().ChangeState(CustomerFSM::State::Order);
        return c;
    }
    static int Taken(const CustomerBehaviour* c) {
        return c->Requirement() ? c->Requirement()->AddItemAmount : -1;
    }
    static bool InState(CustomerBehaviour* c, CustomerFSM::State s) {
        return c->FSM().CurrentState() == c->FSM().Find(s);
    }
    int Pile(ITEM_TYPE kind) const {
        CrateStackBehaviour* pile = counter->GetStack(kind);
        return pile ? pile->StackAmount() : -1;
    }

    SalesWorld w;
    Counter* counter = nullptr;
    CustomerSpawner* spawner = nullptr;
    MoneyStack* money = nullptr;
};

} // namespace

TEST_F(CustomerTest, TheHeadOfEachKindTakesOneItemPerStep) {
    Enter(R"({"TOMATO":10,"CORN":10})");
    CustomerBehaviour* t1 = Ordering(ITEM_TYPE::TOMATO);
    CustomerBehaviour* t2 = Ordering(ITEM_TYPE::TOMATO);
    CustomerBehaviour* c1 = Ordering(ITEM_TYPE::CORN);
    ASSERT_EQ(t1->Requirement()->RequireItemAmount, 3);

    // A state step spans several frames: never more than one item per
    // customer in a frame, the kinds served side by side, the second tomato
    // customer not at all while the first is ordering.
    for (int frame = 0; frame < 60 && InState(t1, CustomerFSM::State::Order); ++frame) {
        EXPECT_EQ(Taken(t2), 0) << "frame " << frame;
        const int t1Before = Taken(t1), c1Before = Taken(c1);
        w.Step();
        EXPECT_LE(Taken(t1) - t1Before, 1);
        EXPECT_LE(Taken(c1) - c1Before, 1);
    }
    ASSERT_TRUE(InState(t1, CustomerFSM::State::Return)) << "a finished order pays at the next step";
    EXPECT_EQ(Taken(t1), 3);
    EXPECT_EQ(Taken(c1), 3);
    EXPECT_EQ(Pile(ITEM_TYPE::TOMATO), 7 - Taken(t2));
    EXPECT_EQ(t1->CarryModule()->CarryingAmount(), 3) << "the goods go into the customer's crates";

    // Then the next customer of the kind takes.
    w.RunSeconds(0.3f);
    EXPECT_EQ(money->Count() + money->QueuedCount(), 6) << "one element per item sold";
    EXPECT_TRUE(counter->IsFirstCustomer(t2));
    w.RunSeconds(0.5f);
    EXPECT_EQ(Taken(t2), 3);
}

TEST_F(CustomerTest, NothingIsTakenWhileUnloadingOrWithTheMoneyStackFull) {
    Enter(R"({"TOMATO":10})");
    // The money stack is full.
    money->AddMoneyStack(1, 48);
    w.RunSeconds(3.0f);
    ASSERT_TRUE(money->IsFull());
    CustomerBehaviour* t1 = Ordering(ITEM_TYPE::TOMATO);
    w.RunSeconds(1.0f);
    EXPECT_EQ(Taken(t1), 0) << "goods on the pile, but the stack is full";

    // The player picks the money up; then the player unloads.
    money->OnPlayerEnter(w.Player());
    w.GivePlayer(ITEM_TYPE::TOMATO, 6);
    counter->OnPlayerEnter(w.Player());
    ASSERT_TRUE(counter->IsStacking());
    // The pick-up of 48 elements outlasts the unloading of six goods.
    while (counter->IsStacking() || money->IsFull()) {
        EXPECT_EQ(Taken(t1), 0) << "nothing taken while the player unloads or the stack is full";
        w.Step();
    }
    w.RunSeconds(0.15f);
    EXPECT_EQ(Taken(t1), 1) << "taking resumes at the first step after both";
}

TEST_F(CustomerTest, PatienceRunningOutPaysForWhatWasTaken) {
    Enter(R"({"TOMATO":2})");
    CustomerBehaviour* t1 = Ordering(ITEM_TYPE::TOMATO);
    engine::Ref<UIGame_Bubble_Require> bubble(dynamic_cast<UIGame_Bubble_Require*>(t1->BubbleRequire()));
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->GetObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(t1->WaitTime, 20);
    w.RunSeconds(19.0f);
    EXPECT_EQ(Taken(t1), 2);
    EXPECT_TRUE(InState(t1, CustomerFSM::State::Order)) << "still waiting for the third";
    EXPECT_EQ(bubble->AmountText()->GetText(), "1");
    EXPECT_EQ(money->Count(), 0);

    w.RunSeconds(1.2f);
    EXPECT_TRUE(InState(t1, CustomerFSM::State::Return));
    w.RunSeconds(0.5f);
    ASSERT_EQ(money->Count(), 2);
    EXPECT_EQ(money->GetMoney(0)->Amount(), 5);
    EXPECT_EQ(money->StackAmount(), 10);
    EXPECT_FALSE(bubble->GetObject()->ActiveSelf()) << "the order bubble closes when it leaves";
    EXPECT_FALSE(t1->BubbleRequire());
    EXPECT_TRUE(counter->Queue(ITEM_TYPE::TOMATO).empty());

    // It walks back to its start point and goes back to the pool, its crates emptied.
    w.RunSeconds(15.0f);
    EXPECT_FALSE(t1->GetObject()->ActiveSelf());
    EXPECT_EQ(t1->CarryModule()->CarryingAmount(), 0);
    EXPECT_LT(engine::math::Distance(t1->GetTransform().Position(), spawner->StartPoint()->Position()), 1.0f);
}

TEST_F(CustomerTest, WithNothingOnSaleACustomerWaitsWithoutAnOrder) {
    Enter("");
    CustomerBehaviour* c = Ordering(ITEM_TYPE::WHEAT); // wheat has no demand row: nothing on sale
    w.RunSeconds(2.0f);
    EXPECT_TRUE(InState(c, CustomerFSM::State::Order));
    EXPECT_FALSE(c->Requirement());
    EXPECT_FALSE(c->BubbleRequire());
    EXPECT_TRUE(counter->Queue(ITEM_TYPE::TOMATO).empty());
    EXPECT_EQ(money->Count(), 0);
    EXPECT_FALSE(engine::Log::Contains("", engine::LogLevel::Error));

    w.SetOnSale(ITEM_TYPE::CORN, true);
    w.RunSeconds(0.2f);
    ASSERT_TRUE(c->Requirement());
    EXPECT_EQ(c->Requirement()->RequireItemType, ITEM_TYPE::CORN);
    EXPECT_TRUE(c->BubbleRequire());
    EXPECT_TRUE(counter->IsFirstCustomer(c));
    EXPECT_GT(c->WaitTime, 19.0f) << "its patience starts with its order";
}

namespace {

// The spawner's own loop with CUSTOMER_COUNT 2 and one slow order at a time.
class CustomerLineTest : public CustomerTest {
protected:
    CustomerLineTest() : CustomerTest(Data()) {}
    static SalesData Data() {
        SalesData d = FixedOrders();
        d.customerCount = 2;
        d.orderWaitTime = 90; // nobody leaves for impatience here
        return d;
    }
};

} // namespace

TEST_F(CustomerLineTest, TheLineHoldsAtMostTheParameterAndFillsFreeSlots) {
    Enter("", true);
    w.SetOnSale(ITEM_TYPE::TOMATO, true);
    const double opened = w.Time();
    double firstSpawn = -1;
    size_t mostOut = 0;
    for (int frame = 0; frame < testsupport::Frames(32.0f); ++frame) {
        w.Step();
        const auto waiting = spawner->WaitingCustomers();
        const auto slots = spawner->OrderCustomers();
        const size_t inSlots =
            static_cast<size_t>(std::count_if(slots.begin(), slots.end(), [](auto* c) { return c; }));
        if (firstSpawn < 0 && waiting.size() + inSlots > 0) firstSpawn = w.Time() - opened;
        EXPECT_LE(waiting.size(), 2u) << "at " << w.Time();
        // A free slot never waits while someone is in the line.
        if (!waiting.empty()) {
            EXPECT_EQ(inSlots, slots.size()) << "at " << w.Time();
        }
        mostOut = std::max(mostOut, waiting.size() + inSlots);
    }
    EXPECT_NEAR(firstSpawn, 2.0, testsupport::kFrame + 1e-6)
        << "the first spawn check comes 2 s after the start";
    EXPECT_EQ(mostOut, 5u) << "three slots and a line of two";

    // Everyone stands where the spawner sent them: slots along x, the line along -z.
    const auto slots = spawner->OrderCustomers();
    for (size_t i = 0; i < slots.size(); ++i) {
        ASSERT_NE(slots[i], nullptr);
        const engine::Vec3 expected =
            spawner->GetTransform().Position() + engine::Vec3(3.0f * (static_cast<float>(i) - 1.0f), 0, 0);
        EXPECT_LT(engine::math::Distance(slots[i]->GetTransform().Position(), expected), 1.0f)
            << "slot " << i;
        EXPECT_TRUE(InState(slots[i], CustomerFSM::State::Order));
    }
    const auto waiting = spawner->WaitingCustomers();
    for (size_t k = 0; k < waiting.size(); ++k)
        EXPECT_LT(engine::math::Distance(waiting[k]->GetTransform().Position(),
                                         spawner->WaitingPosition(static_cast<int>(k) + 1)),
                  1.0f)
            << "place " << k + 1;
}

TEST_F(CustomerLineTest, AFinishedCustomerFreesItsSlotForTheHeadOfTheLine) {
    Enter("", true);
    w.SetOnSale(ITEM_TYPE::TOMATO, true);
    // Nothing on the pile: the slots and the line fill up.
    auto full = [this] {
        for (CustomerBehaviour* c : spawner->OrderCustomers())
            if (!c || !InState(c, CustomerFSM::State::Order)) return false;
        return spawner->WaitingCount() == 2;
    };
    for (int frame = 0; frame < 1200 && !full(); ++frame)
        w.Step();
    ASSERT_TRUE(full());

    ItemInfo* tomato = GameManager::Item()->GetItem(ITEM_TYPE::TOMATO);
    for (int i = 0; i < 9; ++i)
        counter->AddItemToStack(tomato->GetPoolItem());
    CustomerBehaviour* head = spawner->WaitingCustomers().front();
    int slot = -1;
    for (int frame = 0; frame < 40 && slot < 0; ++frame) {
        w.Step();
        const auto slots = spawner->OrderCustomers();
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i] == head) slot = static_cast<int>(i);
    }
    ASSERT_GE(slot, 0) << "a customer finished and the head of the line took its slot";
    EXPECT_TRUE(head->IsMoving()) << "and walks there at once";
    EXPECT_EQ(spawner->WaitingCount(), 1);

    // The goods sold became money; customers come back from the pool for more.
    w.RunSeconds(30.0f);
    EXPECT_GE(money->Count(), 9);
    EXPECT_LE(spawner->CustomerPool()->Instances(0).size(), 6u);
    EXPECT_FALSE(engine::Log::Contains("", engine::LogLevel::Error));
}
