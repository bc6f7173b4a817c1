// The money stack: its grid, its lay-out pace and limit, the pick-up in
// batches, the credit half a second after the last arrival, its save slot;
// and the reward claim's ten elements.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/bubble/UIGame_Bubble_Money.hpp"
#include "game/ui/bubble/UIGame_Bubble_Stack.hpp"
#include "game/ui/bubble/UIGame_CarryingFull.hpp"
#include "game/world/actors/money/MoneyBehaviour.hpp"
#include "game/world/actors/money/MoneyClaimBehaviour.hpp"
#include "game/world/sites/stack/MoneyStack.hpp"
#include "game/world/stage/currency/CurrencyDataBase.hpp"
#include "support/world/SalesFixture.hpp"

using namespace game;
using namespace sales;

namespace {

// A money stack 3 by 4 at (10, 0, 0), the player standing off it.
class MoneyStackTest : public ::testing::Test {
protected:
    void Enter() {
        w.WriteStage(R"({ "name": "Stack", "position": [10, 0, 0], "components": [
            { "type": "BoxCollider", "center": [0, 0.5, 0], "size": [3, 1, 4] }, { "type": "MoneyStack" } ] },
            { "name": "Truck", "position": [-10, 0, 0], "components": [ { "type": "MoneyClaimBehaviour" } ] })");
        w.EnterStage();
        // Looked up on each call, because a test may enter the stage more than once and the
        // earlier pointer belongs to the earlier stage.
        stack = w.Find<MoneyStack>("Stack");
        ASSERT_NE(stack, nullptr);
    }
    // Lays out `count` payments of `price` and waits until they are down.
    void Pay(int price, int count) {
        stack->AddMoneyStack(price, count);
        // The frame bound keeps a stack that never finishes from hanging the test. The longest
        // payment here, 44 elements at two frames each, needs about 88 of the 200. Running out is
        // not reported, so callers check Count() themselves.
        for (int i = 0; i < 200 && (stack->IsSpawning() || stack->QueuedCount() > 0); ++i)
            w.Step();
    }
    // A snapshot in stack order. Tests take it before a pick-up so that they can go on watching
    // elements that have left the stack.
    std::vector<MoneyBehaviour*> Elements() const {
        std::vector<MoneyBehaviour*> out;
        for (int i = 0; i < stack->Count(); ++i)
            out.push_back(stack->GetMoney(i));
        return out;
    }
    static int Sum(const nlohmann::json& amounts) {
        int total = 0;
        for (const auto& a : amounts)
            total += a.get<int>();
        return total;
    }

    // The stack's count bubble as the UI made it.
    UIGame_Bubble_Stack* StackBubble() const {
        // Null if the stack's bubble is of another type.
        return dynamic_cast<UIGame_Bubble_Stack*>(stack->BubbleStack());
    }

    SalesWorld w;
    MoneyStack* stack = nullptr;
};

} // namespace

TEST_F(MoneyStackTest, GridFillsColumnsThenRowsThenLayers) {
    Enter();
    // A layer holds 3 columns of 4 elements, and z advances first, then x, then y. The steps are
    // 0.8 in z, 0.75 in x and 0.2 in y. Index 47 is 3 layers of 12 plus 11, and 11 is column 2,
    // row 3, so it lies at x 0.75, y 0.1 + 3 * 0.2 = 0.7 and z 1.2. Index 48 opens the fifth layer
    // at y 0.9.
    const struct {
        int index;
        engine::Vec3 offset;
    } cases[] = {
        {0, {-0.75f, 0.1f, -1.2f}}, {1, {-0.75f, 0.1f, -0.4f}},  {3, {-0.75f, 0.1f, 1.2f}},
        {4, {0, 0.1f, -1.2f}},      {11, {0.75f, 0.1f, 1.2f}},   {12, {-0.75f, 0.3f, -1.2f}},
        {47, {0.75f, 0.7f, 1.2f}},  {48, {-0.75f, 0.9f, -1.2f}},
    };
    for (const auto& c : cases) {
        const engine::Vec3 at = stack->GetElementLocalPosition(c.index);
        EXPECT_NEAR(at.x, c.offset.x, 1e-5) << "element " << c.index;
        EXPECT_NEAR(at.y, c.offset.y, 1e-5) << "element " << c.index;
        EXPECT_NEAR(at.z, c.offset.z, 1e-5) << "element " << c.index;
    }
}

TEST_F(MoneyStackTest, LaysOutOnePerDelayAndCountsFullFrom48) {
    Enter();
    stack->AddMoneyStack(5, 0);
    stack->AddMoneyStack(0, 3);
    // Half a second covers many spawn delays, so an element queued by mistake would have appeared
    // by now.
    w.RunSeconds(0.5f);
    EXPECT_EQ(stack->Count(), 0) << "no items and free goods lay nothing out";

    stack->AddMoneyStack(5, 3);
    EXPECT_EQ(stack->Count(), 1) << "the first element at once";
    w.Step(2); // the spawn delay (0.02 s) spans two frames
    EXPECT_EQ(stack->Count(), 2) << "then one per spawn delay";
    // The third element of the first payment is still due, so this ends at 3 + 44 = 47, one short
    // of full.
    Pay(5, 44);
    ASSERT_EQ(stack->Count(), 47);
    EXPECT_FALSE(stack->IsFull());
    EXPECT_FALSE(stack->BubbleFull()) << "no full sign yet";

    Pay(7, 3);
    EXPECT_EQ(stack->Count(), 50) << "payments already due are laid out beyond the limit";
    EXPECT_TRUE(stack->IsFull());
    // Four full layers hold 4 * 12 = 48 elements, so index 48 is the first one above them.
    const engine::Vec3 fifthLayer = stack->GetTransform().Position() + stack->GetElementLocalPosition(48);
    EXPECT_EQ(Elements()[48]->GetTransform().Position(), fifthLayer);
    EXPECT_EQ(Elements()[48]->Amount(), 7);
    // 235 from the first 47 elements and 21 from the last three, 256 in all. The bubble must show
    // the same sum.
    EXPECT_EQ(stack->StackAmount(), 47 * 5 + 3 * 7);
    EXPECT_EQ(StackBubble()->AmountText()->GetText(), std::to_string(47 * 5 + 3 * 7));
    // The bubbles are looked at only after this pause, which leaves the amount bubble time to
    // close.
    w.RunSeconds(0.6f);
    EXPECT_FALSE(stack->BubbleStack()->GetObject()->ActiveSelf()) << "a full stack closes its amount bubble";
    ASSERT_TRUE(stack->BubbleFull());
    EXPECT_TRUE(stack->BubbleFull()->GetObject()->ActiveSelf()) << "and shows its own full sign";
}

TEST_F(MoneyStackTest, PickUpSendsBatchesOfAFifth) {
    const struct {
        // The batch size comes from the count at the start, not from what is left. 23 / 5 in whole
        // numbers is 4, so five batches of 4 leave 3 for a sixth. 4 / 5 would be 0 and is raised
        // to 1, or nothing would ever leave.
        int elements;
        std::vector<int> batches;
    } cases[] = {{23, {4, 4, 4, 4, 4, 3}}, {4, {1, 1, 1, 1}}, {10, {2, 2, 2, 2, 2}}};
    Enter();
    for (const auto& c : cases) {
        Pay(5, c.elements);
        ASSERT_EQ(stack->Count(), c.elements);
        const std::vector<MoneyBehaviour*> elements = Elements();
        // Counts elements in flight and elements already switched off on arrival. Without the
        // second condition the count would fall again as flights end.
        auto sent = [&elements] {
            int n = 0;
            for (MoneyBehaviour* m : elements)
                if (m->Flight() || !m->GetObject()->ActiveSelf()) ++n;
            return n;
        };
        std::vector<int> batches;
        int before = 0;
        stack->OnPlayerEnter(w.Player());
        // One batch per pick interval (0.05 s, three frames).
        for (int frame = 0; frame < 60 && before < c.elements; ++frame) {
            // Read before the frame is stepped, so a batch sent by the entry itself is counted
            // apart from the next one.
            const int now = sent();
            if (now > before) batches.push_back(now - before);
            before = now;
            w.Step();
        }
        EXPECT_EQ(batches, c.batches) << c.elements << " elements";
        // Lets the flights and the credit finish, because the next case lays its elements out on
        // the same stack.
        w.RunSeconds(2.0f);
        EXPECT_EQ(stack->Count(), 0);
        EXPECT_FALSE(stack->IsPicking());
    }
}

TEST_F(MoneyStackTest, CreditsHalfASecondAfterTheLastArrival) {
    Enter();
    Pay(5, 23);
    const std::vector<MoneyBehaviour*> elements = Elements();
    const int before = w.Money();

    stack->OnPlayerEnter(w.Player());
    stack->OnPlayerExit(w.Player()); // walking off does not stop the flights
    // -1 stands for "not seen yet". An arrival that never happens is caught by the assertion after
    // the loop, a missing credit by the count of credits.
    double lastArrival = -1, creditedAt = -1;
    int credits = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // The wallet is compared across a single step, so each change counts as one credit,
        // however large it is.
        const int money = w.Money();
        w.Step();
        bool allArrived = true;
        for (MoneyBehaviour* m : elements)
            allArrived = allArrived && !m->GetObject()->ActiveSelf();
        // Only the first frame in which every element is switched off sets the time; later frames
        // leave it alone.
        if (allArrived && lastArrival < 0) lastArrival = w.Time();
        if (w.Money() != money) {
            ++credits;
            creditedAt = w.Time();
        }
    }
    ASSERT_GT(lastArrival, 0);
    EXPECT_EQ(credits, 1) << "credited all at once";
    EXPECT_EQ(w.Money(), before + 23 * 5);
    EXPECT_GE(creditedAt - lastArrival, 0.5 - 1e-6);
    // Time moves in whole frames, so the credit may come up to one frame after the half second.
    // The 1e-6 absorbs rounding.
    EXPECT_LT(creditedAt - lastArrival, 0.5 + testsupport::kFrame + 1e-6);
    EXPECT_EQ(dynamic_cast<UIGame_Bubble_Money*>(stack->BubbleMoney())->AmountText()->GetText(), "+115");
}

TEST_F(MoneyStackTest, PaymentsDuringAPickUpWaitForItsEnd) {
    Enter();
    Pay(5, 10);
    stack->OnPlayerEnter(w.Player());
    stack->AddMoneyStack(9, 2);
    // Two frames are one spawn delay, enough for an idle stack to lay out another element, so both
    // payments still being queued shows that they are held back.
    w.Step(2);
    EXPECT_EQ(stack->QueuedCount(), 2) << "only queued while the pick-up runs";
    stack->OnPlayerEnter(w.Player()); // a second entry during the pick-up is ignored
    w.RunSeconds(1.0f);
    EXPECT_FALSE(stack->IsPicking());
    // The ten old elements are gone and only the two queued payments lie here, starting again from
    // grid place 0.
    ASSERT_EQ(stack->Count(), 2);
    EXPECT_EQ(stack->GetMoney(0)->Amount(), 9);
    EXPECT_EQ(stack->GetMoney(0)->GetTransform().Position(),
              stack->GetTransform().Position() + stack->GetElementLocalPosition(0));
}

TEST_F(MoneyStackTest, SaveSlotRoundTrip) {
    // The slot has to be filled before the stage is entered, because the stack restores itself
    // from it on entry.
    w.Store().SetText("MoneyStack_10000", "[10,10]");
    Enter();
    ASSERT_EQ(stack->Count(), 2);
    EXPECT_EQ(stack->GetMoney(1)->GetTransform().Position(),
              stack->GetTransform().Position() + stack->GetElementLocalPosition(1));
    EXPECT_TRUE(stack->BubbleStack()->GetObject()->ActiveSelf());
    EXPECT_EQ(StackBubble()->AmountText()->GetText(), "20");
    EXPECT_EQ(stack->Save(), "[10,10]");

    Pay(3, 1);
    EXPECT_EQ(stack->Save(), "[10,10,3]") << "in stack order";
    // No frame is stepped before the save below, so part of this payment is still in the queue
    // when the text is written.
    stack->AddMoneyStack(4, 2);
    EXPECT_EQ(Sum(nlohmann::json::parse(stack->Save())), 10 + 10 + 3 + 4 + 4)
        << "payments not laid out yet count";
    w.RunSeconds(0.5f);

    // In the middle of a pick-up nothing is lost: what flies and what has
    // arrived uncredited is written too.
    stack->OnPlayerEnter(w.Player());
    // The wallet starts at 200, so the loop ends with the frame that credits the pick-up. Until
    // then each save must hold the full 31.
    for (int frame = 0; frame < 180 && w.Money() == 200; ++frame) {
        EXPECT_EQ(Sum(nlohmann::json::parse(stack->Save())), 31) << "frame " << frame;
        w.Step();
    }
    EXPECT_EQ(w.Money(), 200 + 31);
    // Once credited, the money is in the wallet and no longer in the slot, so a reload cannot pay
    // it twice.
    EXPECT_EQ(stack->Save(), "[]");
}

TEST_F(MoneyStackTest, ADamagedSlotIsReportedAndBounded) {
    // The expected count and total are what survives the repair. In the first row 5 and 6 stay,
    // giving 2 elements worth 11. For [2147483647,1] the first amount uses up the whole range and
    // the 1 finds no room. For [5,2147483647] the 5 stays and the second amount is cut to
    // 2147483642.
    const struct {
        std::string payload;
        int count;
        int64_t total;
    } cases[] = {
        {R"([5,"x",6])", 2, 11},
        // Never wrapped to a negative amount; nothing below 1 or past the
        // 32-bit range is laid out.
        {"[5,3000000000,-100,0]", 1, 5},
        // Never more than the wallet holds: the pick-up's sum cannot overflow.
        {"[2147483647,1]", 1, 2147483647},
        {"[5,2147483647]", 2, 2147483647},
        {std::string(100000, '[') + std::string(100000, ']'), 0, 0},
        {"{\"MONEY\":5}", 0, 0},
    };
    for (const auto& c : cases) {
        // Only the first 40 characters go into the trace, since one payload is 200,000 brackets
        // long.
        SCOPED_TRACE(c.payload.substr(0, 40));
        w.Store().SetText("MoneyStack_10000", c.payload);
        // Cleared for each payload, so the message found below was logged for this one.
        engine::Log::ClearCaptured();
        Enter(); // the stage again, restored from the slot
        EXPECT_EQ(stack->Count(), c.count);
        // 64 bits wide, so the test's own sum cannot wrap where the amounts reach the 32-bit
        // limit.
        int64_t total = 0;
        for (MoneyBehaviour* money : Elements())
            total += money->Amount();
        EXPECT_EQ(total, c.total);
        EXPECT_TRUE(engine::Log::Contains("MoneyStack_10000"));
    }
}

TEST_F(MoneyStackTest, AMillionPilesLoadBoundedAndLoseNoMoney) {
    std::string payload = "[";
    for (int i = 0; i < 1'000'000; ++i)
        payload += i ? ",2" : "2";
    payload += "]";
    w.Store().SetText("MoneyStack_10000", payload);
    Enter();
    // The number of elements is capped while the sum is not: each element before the last keeps
    // its 2, and the last one carries all that remains of the 2,000,000.
    EXPECT_EQ(static_cast<size_t>(stack->Count()), MoneyStack::kMaxSavedElements);
    EXPECT_EQ(stack->StackAmount(), 2'000'000) << "the rest is laid onto the last element";
    EXPECT_TRUE(engine::Log::Contains("MoneyStack_10000: 1000000 amounts, more than a stack lays out"));
}

TEST_F(MoneyStackTest, ASecondStackOnTheStageFailsTheStageNamingItsKey) {
    w.Store().SetText("MoneyStack_10000", "[5]");
    // Written without Enter(), because this stage needs two stacks. Both would save under the same
    // key, which is made from the stage number alone.
    w.WriteStage(
        R"({ "name": "Stack", "components": [ { "type": "BoxCollider" }, { "type": "MoneyStack" } ] },
        { "name": "Twin", "components": [ { "type": "BoxCollider" }, { "type": "MoneyStack" } ] })");
    w.EnterStage();
    EXPECT_NE(GameManager::StageLoadError().find("MoneyStack_10000"), std::string::npos)
        << GameManager::StageLoadError();
    EXPECT_EQ(w.Find<MoneyStack>("Stack")->Count(), 1) << "the first keeps its slot";
    EXPECT_EQ(w.Find<MoneyStack>("Twin")->Count(), 0) << "the second restores nothing";
}

TEST_F(MoneyStackTest, AClaimSendsTenElementsAndReportsItsTotal) {
    // The share is the total divided by ten in whole numbers, and the last element carries the
    // remainder too. For 25 that is nine times 2 and then 25 - 18 = 7. For 5 the share is 0, so
    // the last element brings everything.
    const struct {
        int total;
        int share;
        int last;
    } cases[] = {{25, 2, 7}, {5, 0, 5}, {100, 10, 10}};
    Enter();
    MoneyClaimBehaviour* claim = w.Find<MoneyClaimBehaviour>("Truck");
    for (const auto& c : cases) {
        std::vector<int> reported;
        claim->Initialize(CURRENCY_TYPE::MONEY, c.total,
                          [&reported](int amount) { reported.push_back(amount); });
        // One element per pick interval (0.05 s, three frames): the value
        // still to send drops by each element's worth.
        std::vector<int> values;
        int left = c.total;
        for (int element = 0; element < 10; ++element) {
            // The first pass runs before any step, so the first element must already have left
            // during Initialize().
            values.push_back(left - claim->TotalPrice());
            left = claim->TotalPrice();
            w.Step(3);
        }
        std::vector<int> expected(9, c.share);
        expected.push_back(c.last);
        EXPECT_EQ(values, expected) << "claim of " << c.total;
        w.RunSeconds(2.0f);
        // The callback runs once with the full total, not once per element.
        EXPECT_EQ(reported, std::vector<int>{c.total}) << "claim of " << c.total;
        EXPECT_FALSE(claim->IsClaiming());
    }
    EXPECT_EQ(w.Money(), 200) << "a claim reports; it credits nothing itself";
}

TEST_F(MoneyStackTest, ASecondClaimWaitsForTheFirst) {
    Enter();
    MoneyClaimBehaviour* claim = w.Find<MoneyClaimBehaviour>("Truck");
    std::vector<std::pair<char, int>> reported;
    claim->Initialize(CURRENCY_TYPE::MONEY, 30,
                      [&reported](int amount) { reported.emplace_back('a', amount); });
    // Ten elements at three frames each take about 30 frames, so the second claim arrives while
    // the first is still sending.
    w.Step(3);
    claim->Initialize(CURRENCY_TYPE::MONEY, 50,
                      [&reported](int amount) { reported.emplace_back('b', amount); });
    w.RunSeconds(5.0f);
    // Each total reaches the callback it was given with, in the order of the claims.
    EXPECT_EQ(reported, (std::vector<std::pair<char, int>>{{'a', 30}, {'b', 50}}));
}
