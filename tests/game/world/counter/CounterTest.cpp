// The sales counter: the weighted demand draw, the counter building's closed
// and open states, its piles' save slot, the player's unloading, and the
// per-kind queues of customers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "game/specdata/SpecItemRequire.hpp"
#include "game/ui/bubble/UIGame_Bubble_Stack.hpp"
#include "game/world/sites/counter/Counter.hpp"
#include "game/world/sites/counter/CounterBuilding.hpp"
#include "game/world/sites/counter/CounterManager.hpp"
#include "game/world/sites/counter/CustomerBehaviour.hpp"
#include "game/world/sites/counter/CustomerSpawner.hpp"
#include "game/world/sites/stack/CrateStackBehaviour.hpp"
#include "game/world/sites/stack/MoneyStack.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/save/SaveManager.hpp"
#include "support/Upcalls.hpp"
#include "support/world/SalesFixture.hpp"

using namespace game;
using namespace sales;

namespace {

// Builds a small sales stage from rows of items, demand and guide steps, and checks how goods and
// orders pass through the counter. The demand tests work on CounterManager alone: kinds are
// registered with a level and an open flag, and an order is drawn by weight. The counter tests
// enter a stage through CounterTest, hand goods to the player, and follow them from his pile onto
// the counter's stacks, into the save slot and out to customers. What the slot holds and whether
// the counter is open must be settled before the stage is entered, as both are read on the way in.
SalesData WeightedData() {
    SalesData d;
    // The false on wheat makes it a kind that needs no unlocking; tomato and corn need their farm
    // open.
    d.items = {{"TOMATO", 101, 5}, {"CORN", 102, 8}, {"WHEAT", 103, 12, false}};
    // Kind, producer level, smallest and largest order, weight. Tomato at level 0 is ordered in
    // amounts of 2 to 4 with weight 3, at level 1 one at a time with weight 7.
    d.demand = {{"TOMATO", 0, 2, 4, 3}, {"TOMATO", 1, 1, 1, 7}, {"CORN", 0, 2, 4, 1}, {"WHEAT", 0, 1, 1, 0}};
    return d;
}

} // namespace

TEST(DemandTest, WeightsPickInListOrderWithTheEarlierKindOnABoundary) {
    SalesWorld w(WeightedData());
    CounterManager* demand = GameManager::Counter();
    // The order of these calls is the order of the list that PickIndex walks, so tomato comes
    // before corn.
    demand->SetFarmItemInfo(ITEM_TYPE::TOMATO, 0, true);
    demand->SetFarmItemInfo(ITEM_TYPE::CORN, 0, true);
    // 3 for tomato plus 1 for corn.
    ASSERT_FLOAT_EQ(demand->TotalWeight(), 4);
    const struct {
        float r;
        ITEM_TYPE kind;
    } cases[] = {{0, ITEM_TYPE::TOMATO},
                 {1.5f, ITEM_TYPE::TOMATO},
                 {3, ITEM_TYPE::TOMATO},
                 {3.01f, ITEM_TYPE::CORN},
                 {4, ITEM_TYPE::CORN}};
    for (const auto& c : cases) {
        // The walk adds up weights and stops at the first kind whose running sum reaches r. Tomato
        // covers 0 to 3 with 3 included, corn the rest up to 4, so 3.01 is already corn.
        const auto index = demand->PickIndex(c.r);
        ASSERT_TRUE(index) << "r = " << c.r;
        EXPECT_EQ(demand->FarmItemInfos()[*index].ItemType(), c.kind) << "r = " << c.r;
    }

    // Corn's farm is not open and corn needs unlocking: skipped in the total and the walk.
    demand->SetFarmItemInfo(ITEM_TYPE::CORN, 0, false);
    EXPECT_FLOAT_EQ(demand->TotalWeight(), 3);
    EXPECT_EQ(demand->FarmItemInfos()[*demand->PickIndex(3)].ItemType(), ITEM_TYPE::TOMATO);

    // Wheat needs no unlocking and weighs 0: it takes part, chosen only at r = 0
    // when it comes first.
    demand->ClearItemCache();
    demand->SetFarmItemInfo(ITEM_TYPE::WHEAT, 0, false);
    demand->SetFarmItemInfo(ITEM_TYPE::TOMATO, 0, true);
    EXPECT_EQ(demand->FarmItemInfos()[*demand->PickIndex(0)].ItemType(), ITEM_TYPE::WHEAT);
    EXPECT_EQ(demand->FarmItemInfos()[*demand->PickIndex(0.5f)].ItemType(), ITEM_TYPE::TOMATO);
}

TEST(DemandTest, SeededDrawsFollowWeightsAndOrderSizes) {
    SalesWorld w(WeightedData());
    CounterManager* demand = GameManager::Counter();
    demand->SetFarmItemInfo(ITEM_TYPE::TOMATO, 0, true);
    demand->SetFarmItemInfo(ITEM_TYPE::CORN, 0, true);
    // A fixed seed makes the draws repeat from run to run, so the share checked below cannot fail
    // by chance on some runs.
    w.world->GetRandom().Seed(7);
    std::map<ITEM_TYPE, int> kinds;
    std::map<int, int> sizes;
    constexpr int kDraws = 800;
    for (int i = 0; i < kDraws; ++i) {
        const auto order = demand->GetItemRequirement();
        ASSERT_TRUE(order);
        ++kinds[order->RequireItemType];
        ++sizes[order->RequireItemAmount];
        // A new order starts with nothing delivered; AddItem counts up from here.
        EXPECT_EQ(order->AddItemAmount, 0);
        ASSERT_NE(order->ItemInfo, nullptr);
        EXPECT_EQ(order->ItemInfo->ItemType(), order->RequireItemType);
    }
    // Weight 3 of 4 is a share of 0.75. Over 800 draws the standard deviation is about 0.015, so
    // 0.05 is more than three of them.
    EXPECT_NEAR(static_cast<double>(kinds[ITEM_TYPE::TOMATO]) / kDraws, 0.75, 0.05);
    EXPECT_EQ(kinds[ITEM_TYPE::TOMATO] + kinds[ITEM_TYPE::CORN], kDraws);
    // Checked before the lookups below, because operator[] on a map adds a missing key and would
    // change the size.
    EXPECT_EQ(sizes.size(), 3u) << "orders of 2, 3 and 4";
    EXPECT_GT(sizes[2], 0);
    EXPECT_GT(sizes[4], 0);

    // The demand row follows the producer's level.
    demand->SetFarmItemInfo(ITEM_TYPE::TOMATO, 1, true);
    EXPECT_EQ(demand->FarmItemInfos()[0].SpecItemRequire->level, 1);
    // Tomato's level 1 row weighs 7, and corn still adds its 1.
    EXPECT_FLOAT_EQ(demand->TotalWeight(), 8);
}

TEST(DemandTest, NothingOnSaleGivesNoOrder) {
    SalesWorld w(WeightedData());
    CounterManager* demand = GameManager::Counter();
    EXPECT_FALSE(demand->GetItemRequirement()) << "no kind registered";
    demand->SetFarmItemInfo(ITEM_TYPE::CORN, 0, false);
    EXPECT_FALSE(demand->GetItemRequirement()) << "corn not unlocked";
    // Open, but without a demand row for its level a kind has no weight or order size, so it is
    // passed over and does not stop the draw.
    demand->SetFarmItemInfo(ITEM_TYPE::TOMATO, 5, true);
    EXPECT_FALSE(demand->GetItemRequirement()) << "tomato has no demand row at level 5";
    demand->SetFarmItemInfo(ITEM_TYPE::CORN, 0, true);
    ASSERT_TRUE(demand->GetItemRequirement());
    // This is a second draw, but corn is the one kind that can be chosen, so the result is
    // certain.
    EXPECT_EQ(demand->GetItemRequirement()->RequireItemType, ITEM_TYPE::CORN);
}

TEST(DemandTest, OrderRecord) {
    SalesWorld w;
    ItemRequirement order(ITEM_TYPE::CORN, 3);
    // Three corn at 8 each.
    EXPECT_EQ(order.GetTotalPrice(), 24);
    order.AddItem(ITEM_TYPE::TOMATO, 1);
    EXPECT_EQ(order.AddItemAmount, 0) << "another kind does not count";
    for (int i = 0; i < 4; ++i)
        order.AddItem(ITEM_TYPE::CORN, 1);
    // Four are offered to an order of three; the count stops at 3, so RemainAmount ends at 0 and
    // not below.
    EXPECT_EQ(order.AddItemAmount, 3) << "never past the order";
    EXPECT_TRUE(order.IsFinish());
    EXPECT_EQ(order.RemainAmount(), 0);
}

namespace {

class CounterTest : public ::testing::Test {
protected:
    // Anything a test wants in the save store has to be written before this call, since entering
    // the stage restores the piles. A failed assert in here leaves this helper but not the test
    // that called it.
    void Enter(bool open) {
        if (open) w.OpenCounter();
        w.WriteStage(kCounterBuilding);
        w.EnterStage();
        building = w.Find<CounterBuilding>("Buildings/Shop");
        ASSERT_NE(building, nullptr);
        counter = building->Counter();
        ASSERT_NE(counter, nullptr);
    }
    // -1 means the kind has no pile, while 0 is a pile that stands there empty. The save tests
    // depend on telling them apart.
    int Pile(ITEM_TYPE kind) const {
        CrateStackBehaviour* pile = counter->GetStack(kind);
        return pile ? pile->StackAmount() : -1;
    }
    engine::Object* ParentOf(ITEM_TYPE kind) const {
        CrateStackBehaviour* pile = counter->GetStack(kind);
        return pile ? pile->GetObject()->Parent() : nullptr;
    }
    // The stack parents are children of the counter named S0, S1 and so on, in the order they are
    // filled.
    engine::Object* StackParent(int i) const {
        return counter->GetObject()->FindChild("S" + std::to_string(i));
    }

    // GoogleTest makes a new fixture object for each test, so neither world nor save store carries
    // over. The two pointers below belong to the stage and are valid until the next EnterStage.
    SalesWorld w;
    Counter* counter = nullptr;
    CounterBuilding* building = nullptr;
};

} // namespace

TEST_F(CounterTest, ClosedItHidesTheCounterWithItsSavedPiles) {
    // Three kinds are saved but corn has 0, so two piles are expected back.
    w.Store().SetText("Counter_10000", R"({"TOMATO":3,"CORN":0,"WHEAT":2})");
    Enter(false);
    EXPECT_FALSE(counter->GetObject()->ActiveSelf());
    EXPECT_TRUE(GameManager::Save()->IsRegistered("Counter_10000"));
    // Piles come back in the saved order; corn, saved with 0, gets none, so
    // wheat moves up to the first free stack parent.
    EXPECT_EQ(Pile(ITEM_TYPE::TOMATO), 3);
    EXPECT_EQ(Pile(ITEM_TYPE::WHEAT), 2);
    EXPECT_EQ(Pile(ITEM_TYPE::CORN), -1);
    EXPECT_EQ(ParentOf(ITEM_TYPE::TOMATO), StackParent(0));
    EXPECT_EQ(ParentOf(ITEM_TYPE::WHEAT), StackParent(1));
    EXPECT_EQ(counter->GetStack(ITEM_TYPE::TOMATO)->GetTransform().LocalScale(), engine::Vec3(1.5f));
    auto* count = dynamic_cast<UIGame_Bubble_Stack*>(counter->GetStack(ITEM_TYPE::TOMATO)->StackBubble());
    ASSERT_NE(count, nullptr) << "each pile keeps a count bubble from the bubble maker";
    EXPECT_EQ(count->AmountText()->GetText(), "3");
    // Corn got no pile, so its key is gone when the counter is saved again.
    EXPECT_EQ(building->Save(), R"({"TOMATO":3,"WHEAT":2})");
}

TEST_F(CounterTest, OpenItShowsTheCounterAndStartsItsLines) {
    Enter(true);
    EXPECT_TRUE(counter->GetObject()->ActiveSelf());
    CustomerSpawner* spawner = counter->CustomerSpawner()[0].Get();
    ASSERT_NE(spawner, nullptr);
    EXPECT_TRUE(spawner->IsInitialized());
    // Three customers are there without a single step in this test: the line is filled on entering
    // an open counter.
    EXPECT_EQ(spawner->OrderCustomers().size(), 3u);
    EXPECT_TRUE(GameManager::Save()->IsRegistered("MoneyStack_10000"));
}

TEST_F(CounterTest, PileSaveSlotRoundTripAfterSales) {
    Enter(true);
    // Corn is given first and lies under the tomatoes. Unloading goes from the top, so tomato
    // reaches the counter first, takes stack parent 0 and is listed first in the saved text.
    w.GivePlayer(ITEM_TYPE::CORN, 2);
    w.GivePlayer(ITEM_TYPE::TOMATO, 3);
    counter->OnPlayerEnter(w.Player());
    // Five items at 0.05 s apart need far less than a second.
    w.RunSeconds(1.0f);
    ItemBehaviour* item = nullptr;
    // One call hands out one item, whatever the amount passed: after a call with 2 and a call with
    // 1, the pile of two corn is empty.
    ASSERT_TRUE(counter->TryPurchaseItem(ITEM_TYPE::CORN, 2, item));
    ASSERT_TRUE(counter->TryPurchaseItem(ITEM_TYPE::CORN, 1, item));
    EXPECT_FALSE(item->GetObject()->ActiveSelf()) << "handed out hidden";
    EXPECT_FALSE(counter->TryPurchaseItem(ITEM_TYPE::CORN, 1, item)) << "an empty pile gives nothing";
    EXPECT_FALSE(counter->TryPurchaseItem(ITEM_TYPE::WHEAT, 1, item))
        << "a kind without a pile gives nothing";
    // The pile of corn stays on its stack parent, empty.
    EXPECT_EQ(building->Save(), R"({"TOMATO":3,"CORN":0})");

    w.Store().SetText("Counter_10000", building->Save());
    w.EnterStage();
    // Entering the stage again builds a new counter, so the old pointer must be replaced before
    // Pile and ParentOf use it.
    counter = w.Find<CounterBuilding>("Buildings/Shop")->Counter();
    EXPECT_EQ(Pile(ITEM_TYPE::TOMATO), 3);
    EXPECT_EQ(ParentOf(ITEM_TYPE::TOMATO), StackParent(0));
    EXPECT_EQ(Pile(ITEM_TYPE::CORN), -1);
}

TEST_F(CounterTest, AnUnreadableSlotIsReportedAndTheRestRestored) {
    // One good entry, one kind that does not exist and one amount that is no number.
    w.Store().SetText("Counter_10000", R"({"TOMATO":2,"BANANAS":4,"CORN":"x"})");
    Enter(true);
    EXPECT_EQ(Pile(ITEM_TYPE::TOMATO), 2);
    // The unknown kind is skipped and corn is read as 0, which makes no pile, so tomato's is the
    // single one.
    EXPECT_EQ(counter->CrateStacks().size(), 1u);
    EXPECT_TRUE(engine::Log::Contains("Counter_10000.BANANAS: a kind this game's data does not have"));
    EXPECT_TRUE(engine::Log::Contains("Counter_10000.CORN: '\"x\"' is not an integer; 0 is used"));
}

TEST_F(CounterTest, UnloadsOneItemPerIntervalTopCrateFirst) {
    Enter(true);
    // Splits a report into single units, so the list compared at the end is the same whether two
    // goods are reported together or one by one.
    struct UnitLog : testsupport::GuideProgressLog {
        std::vector<std::pair<QUEST_TYPE, int>> units; // one per unit of progress
        void Progress(UserDataContainer&, QUEST_TYPE type, int flag, int amount) override {
            for (int i = 0; i < amount; ++i)
                units.emplace_back(type, flag);
        }
    } guide;
    // Stands in for the world's guide while it is in scope. The log is declared before it and so
    // outlives the loan.
    testsupport::Lent<IGuidePointer> lent(*w.world, guide);
    const auto& progress = guide.units;
    w.GivePlayer(ITEM_TYPE::TOMATO, 3);
    w.GivePlayer(ITEM_TYPE::CORN, 2); // on top
    CarryModule* carry = w.PlayerCarry();
    ASSERT_EQ(carry->CarryingAmount(), 5);

    counter->OnPlayerEnter(w.Player());
    EXPECT_TRUE(counter->IsStacking());
    // Dropped by OnPlayerEnter itself, before any frame has run; the interval applies from the
    // second item on.
    EXPECT_EQ(carry->CarryingAmount(), 4) << "the first item at once";
    EXPECT_EQ(ParentOf(ITEM_TYPE::CORN), StackParent(0)) << "the first kind to arrive takes stack parent 0";
    // The interval is turned into whole frames, so each Step below covers exactly one drop.
    const int interval = testsupport::Frames(GameManager::Config().ITEM_PICK_SPEED); // 0.05 s: three frames
    w.Step(interval);
    EXPECT_EQ(carry->CarryingAmount(), 3);
    w.Step(interval);
    // Three items have gone by now: both corn from the top, then the first tomato, which opens the
    // second pile.
    EXPECT_EQ(Pile(ITEM_TYPE::CORN), 2);
    EXPECT_EQ(Pile(ITEM_TYPE::TOMATO), 1);
    EXPECT_EQ(ParentOf(ITEM_TYPE::TOMATO), StackParent(1));

    // Leaving stops at once; what was dropped stays.
    counter->OnPlayerExit(w.Player());
    EXPECT_FALSE(counter->IsStacking());
    // Ten intervals, enough to take the two items he still holds if the unloading had gone on.
    w.RunSeconds(0.5f);
    EXPECT_EQ(carry->CarryingAmount(), 2);
    EXPECT_EQ(Pile(ITEM_TYPE::TOMATO), 1);

    counter->OnPlayerEnter(w.Player());
    w.RunSeconds(0.5f);
    EXPECT_EQ(carry->CarryingAmount(), 0);
    // The one tomato already there and the two he had left go to the same pile.
    EXPECT_EQ(Pile(ITEM_TYPE::TOMATO), 3);
    EXPECT_FALSE(counter->IsStacking());
    using P = std::pair<QUEST_TYPE, int>;
    // Item numbers 102 and 101 are corn and tomato. Five entries in the order of dropping show
    // that coming back does not report earlier goods again.
    EXPECT_EQ(progress, (std::vector<P>{{QUEST_TYPE::SELL, 102},
                                        {QUEST_TYPE::SELL, 102},
                                        {QUEST_TYPE::SELL, 101},
                                        {QUEST_TYPE::SELL, 101},
                                        {QUEST_TYPE::SELL, 101}}))
        << "each good put on the counter counts for the guide";

    counter->OnPlayerEnter(w.Player()); // carrying nothing: nothing to do
    EXPECT_FALSE(counter->IsStacking());
}

TEST_F(CounterTest, AKindWithoutAStackParentStaysWithThePlayer) {
    // The counter's three stack parents are taken by three kinds.
    w.Store().SetText("Counter_10000", R"({"TOMATO":1,"CORN":1,"WHEAT":1})");
    Enter(true);
    w.GivePlayer(ITEM_TYPE::TOMATO, 1);
    // The topmost item decides: banana finds no stack parent, and the tomato under it is not taken
    // either, though its pile has room. All 3 items stay with him.
    w.GivePlayer(ITEM_TYPE::BANANA, 2); // on top
    EXPECT_TRUE(counter->CanStack(ITEM_TYPE::TOMATO));
    EXPECT_FALSE(counter->CanStack(ITEM_TYPE::BANANA));
    counter->OnPlayerEnter(w.Player());
    w.RunSeconds(0.3f);
    EXPECT_EQ(w.PlayerCarry()->CarryingAmount(), 3) << "nothing is taken from the player";
    EXPECT_EQ(counter->CrateStacks().size(), 3u);
    EXPECT_FALSE(counter->IsStacking());
    EXPECT_TRUE(engine::Log::Contains("no stack parent left for BANANA", engine::LogLevel::Warning));
}

TEST_F(CounterTest, OnlyTheHeadOfEachKindsQueueIsFirst) {
    Enter(true);
    CustomerSpawner* spawner = counter->CustomerSpawner()[0].Get();
    // Stopped so that no customer sent by the spawner joins the queues, which are compared as
    // whole lists below.
    spawner->StopSpawn();
    engine::TemplateRef look = w.world->Documents().GetTemplate("Customer");
    // Puts one kind on sale and closes the other, so the weighted draw has a single possible
    // result. Initialize has to come before the change to Order, the state in which the customer
    // draws its requirement and joins the queue of that kind.
    auto order = [&](ITEM_TYPE kind) {
        w.SetOnSale(ITEM_TYPE::TOMATO, kind == ITEM_TYPE::TOMATO);
        w.SetOnSale(ITEM_TYPE::CORN, kind == ITEM_TYPE::CORN);
        CustomerBehaviour* c = w.world->Instantiate(look)->GetComponent<CustomerBehaviour>();
        c->Initialize(counter, spawner);
        c->FSM().ChangeState(CustomerFSM::State::Order);
        EXPECT_EQ(c->Requirement()->RequireItemType, kind);
        return c;
    };
    CustomerBehaviour* t1 = order(ITEM_TYPE::TOMATO);
    CustomerBehaviour* t2 = order(ITEM_TYPE::TOMATO);
    CustomerBehaviour* t3 = order(ITEM_TYPE::TOMATO);
    CustomerBehaviour* c1 = order(ITEM_TYPE::CORN);
    EXPECT_TRUE(counter->IsFirstCustomer(t1));
    EXPECT_FALSE(counter->IsFirstCustomer(t2));
    // The fourth to order, yet first, because corn has a queue of its own.
    EXPECT_TRUE(counter->IsFirstCustomer(c1));

    // A customer leaving from the middle of its queue is taken out there.
    counter->RemoveQueue(t2);
    // The gap closes and the others keep their order; t1 is still at the head, so t3 becomes first
    // just when t1 leaves too.
    EXPECT_EQ(counter->Queue(ITEM_TYPE::TOMATO), (std::vector<CustomerBehaviour*>{t1, t3}));
    counter->RemoveQueue(t1);
    EXPECT_TRUE(counter->IsFirstCustomer(t3));
    EXPECT_EQ(counter->Queue(ITEM_TYPE::CORN), (std::vector<CustomerBehaviour*>{c1}));
}

TEST(CounterGuideTest, ASellStepPointsAtTheProducerWhileMoreShouldBeFetched) {
    SalesData data;
    // The first step asks for 10 sales of item 101, the second for income at building 10000.
    data.guide = {{"SELL", 101, 10}, {"INCOME", 10000, 50}};
    SalesWorld w(data);
    w.OpenCounter();
    // A stand-in for the tomato farm: building 10002, whose level row makes tomatoes.
    w.WriteStage(std::string(kCounterBuilding) + R"(, { "name": "Farms", "components": [
        { "type": "StageBuildingHelper", "_buildings": ["Farms/Tomato"] } ],
      "children": [ { "name": "Tomato", "active": false, "position": [-10, 0, 0], "components": [
          { "type": "UnlockBuilding", "ID": 10002, "_purchaseArea": "Farms/Tomato/Pad" } ],
        "children": [ { "name": "Pad", "components": [ { "type": "BoxCollider", "size": [2, 1, 2] },
                                                        { "type": "PurchaseArea" } ] } ] } ] })");
    w.EnterStage();
    auto* building = w.Find<CounterBuilding>("Buildings/Shop");
    ASSERT_NE(building, nullptr);
    engine::Transform* pad = &building->GetPurchaseArea()->GetTransform();
    engine::Transform* farm = &w.world->FindObject("Farms/Tomato")->GetTransform();
    // 10 wanted less 4 done. The rows below compare the carried amount with this 6.
    w.Data().Guide.GuideProgress = 4; // 6 still to sell

    const struct {
        int carried;
        int capacity;
        engine::Transform* target;
        const char* what;
    } cases[] = {
        {6, 10, pad, "carrying what the step still needs"},
        {5, 10, farm, "fewer than needed, room for more"},
        {5, 5, pad, "fewer than needed, but full"},
        {0, 10, farm, "nothing carried"},
    };
    for (const auto& c : cases) {
        // Emptied for each row, or the goods of the row before would add up: 6 and then 5 would
        // make 11.
        w.PlayerCarry()->Clear();
        w.GivePlayer(ITEM_TYPE::TOMATO, c.carried);
        w.Player()->Stat.CarryAmount = c.capacity;
        // The pad is the target once he carries the 6 still needed or has no room for more;
        // otherwise he is sent to the farm. With 5 carried, the capacity of 10 or 5 alone decides
        // between the two.
        EXPECT_EQ(building->GetGuideTarget(QUEST_TYPE::SELL, 101), c.target) << c.what;
    }
    // He carries nothing here, which sends a sell step to the farm, so the kind of step alone
    // makes this the pad.
    EXPECT_EQ(building->GetGuideTarget(QUEST_TYPE::INCOME, 10000), pad) << "any other step: the pad";
}
