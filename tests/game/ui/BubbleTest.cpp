// World-space bubbles: the kept pop and shrink tweens and their restarts,
// placement and following, the pools and the owned bubbles, and what the
// kinds show.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/ui/bubble/UIGame_Bubble_Money.hpp"
#include "game/ui/bubble/UIGame_Bubble_Require.hpp"
#include "game/ui/bubble/UIGame_Bubble_Stack.hpp"
#include "game/ui/bubble/UIGame_CarryingFull.hpp"
#include "game/ui/bubble/UIPoolManager.hpp"
#include "support/world/SalesFixture.hpp"

using namespace game;
using namespace sales;

namespace {

// Runs the world-space bubbles in a small stage with one target object. The constructor writes the
// stage, enters it and then looks up the pool and the target, which is why both pointers are set
// last. Tests take a bubble from the pool, switch it on or initialize it, and step the world to
// play its pop, shrink and follow motion. They also check which bubbles the pool regards as free
// and what the money, stack and order bubbles show.
class BubbleTest : public ::testing::Test {
protected:
    BubbleTest() {
        w.WriteStage(R"({ "name": "Target", "position": [2, 0, 5] })");
        w.EnterStage();
        pool = GameManager::UIPool();
        target = &w.world->FindObject("Target")->GetTransform();
    }
    // Reads the bubble's own switch, not that of its parents, because this is the flag its shrink
    // clears.
    static bool Shown(const UIGame_Bubble* b) { return b->GetObject()->ActiveSelf(); }
    static float ScaleX(const UIGame_Bubble* b) { return b->GetTransform().LocalScale().x; }

    SalesWorld w;
    UIPoolManager* pool = nullptr;
    engine::Transform* target = nullptr;
};

} // namespace

TEST_F(BubbleTest, PopAndShrinkAreBuiltOnceAndRestarted) {
    UIGame_Bubble_Require* bubble = pool->GetRequireBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(Shown(bubble)) << "the pool hands bubbles out hidden";

    bubble->Initialize(target, nullptr);
    EXPECT_TRUE(Shown(bubble));
    // Kept to the end of the test, where the next showing must return this very tween and not a
    // new one.
    const engine::TweenPtr pop = bubble->ActiveTween();
    ASSERT_TRUE(pop);
    float largest = 0;
    // The scale is sampled after each of three steps, because the peak of the pop is over soon.
    for (int i = 0; i < 3; ++i) {
        w.Step();
        largest = std::max(largest, ScaleX(bubble));
    }
    EXPECT_GT(largest, 1.0f) << "the pop punches the scale";
    w.RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(ScaleX(bubble), 1.0f) << "and ends at the resting scale";

    bubble->Close();
    const engine::TweenPtr shrink = bubble->DeActiveTween();
    ASSERT_TRUE(shrink);
    w.RunSeconds(0.25f);
    EXPECT_TRUE(Shown(bubble)) << "hidden only when the shrink ends";
    // The first shrink is at 0.25 s here. After 0.35 s more it would have ended at 0.5 s, but the
    // restarted one is still running, and another 0.25 s takes that one to 0.6 s and past its end.
    bubble->Close(); // a second close restarts the shrink
    w.RunSeconds(0.35f);
    EXPECT_TRUE(Shown(bubble)) << "the restarted shrink runs its full 0.5 s";
    w.RunSeconds(0.25f);
    EXPECT_FALSE(Shown(bubble));
    EXPECT_FLOAT_EQ(ScaleX(bubble), 0.0f);
    EXPECT_FALSE(bubble->IsOwnerInit()) << "a closed bubble lets go of its target";

    const engine::Vec3 where = bubble->GetTransform().Position();
    bubble->Close(); // hidden: nothing happens
    w.RunSeconds(0.6f);
    EXPECT_FALSE(Shown(bubble));
    EXPECT_EQ(bubble->GetTransform().Position(), where);

    // The next order reuses the closed bubble, at full size, with the same tweens.
    EXPECT_EQ(pool->GetRequireBubble(), bubble);
    // The shrink left the scale at 0, so this showing also proves that the pop brings it back to
    // 1.
    bubble->Initialize(target, nullptr);
    w.RunSeconds(0.3f);
    EXPECT_TRUE(Shown(bubble));
    EXPECT_FLOAT_EQ(ScaleX(bubble), 1.0f);
    EXPECT_EQ(bubble->ActiveTween(), pop);
    EXPECT_EQ(bubble->DeActiveTween(), shrink);
}

TEST_F(BubbleTest, AShowDuringTheShrinkStays) {
    UIGame_Bubble_Money* bubble = pool->GetBubbleMoney();
    bubble->GetObject()->SetActive(true);
    bubble->SetPickingAmount(10);
    bubble->Close();
    // 0.2 s is less than the 0.5 s shrink, so the bubble is still active and shrinking when it is
    // shown again.
    w.RunSeconds(0.2f);
    bubble->GetObject()->SetActive(true);
    bubble->SetPickingAmount(20); // the owner shows it again half way through the shrink
    // A full second is longer than the rest of the shrink. Had the second showing not stopped it,
    // the bubble would be hidden by now.
    w.RunSeconds(1.0f);
    EXPECT_TRUE(Shown(bubble));
    EXPECT_FLOAT_EQ(ScaleX(bubble), 1.0f);
}

TEST_F(BubbleTest, PlacedAboveTheTargetAndFollowingIt) {
    UIGame_Bubble_Stack* standing = pool->GetBubbleStack();
    UIGame_Bubble_Money* following = pool->GetBubbleMoney();
    standing->GetObject()->SetActive(true);
    following->GetObject()->SetActive(true);
    // The flag is the difference between the two bubbles: false places once, true keeps following.
    standing->InitializeBubble(target, false);
    following->SetTarget(target, true);
    // Placement puts both 3 above the target at (2, 0, 5); the follower moves to its own height of
    // 2.5 with the next step.
    EXPECT_EQ(standing->GetTransform().Position(), engine::Vec3(2, 3, 5));
    EXPECT_EQ(following->GetTransform().Position(), engine::Vec3(2, 3, 5));

    target->SetPosition({4, 0, 1});
    w.Step();
    EXPECT_EQ(standing->GetTransform().Position(), engine::Vec3(2, 3, 5)) << "a standing bubble stays put";
    EXPECT_EQ(following->GetTransform().Position(), engine::Vec3(4, 2.5f, 1)) << "a follower settles 2.5 up";

    // With a null target the follower keeps its last position and must not read the old target,
    // which moves away next.
    following->SetTarget(nullptr, true);
    target->SetPosition({9, 0, 9});
    w.Step();
    EXPECT_EQ(following->GetTransform().Position(), engine::Vec3(4, 2.5f, 1)) << "without a target it stays";
}

TEST_F(BubbleTest, PoolsAndOwnedBubbles) {
    // Money and stack bubbles are fresh instances at the scene root.
    UIGame_Bubble_Money* money1 = pool->GetBubbleMoney();
    UIGame_Bubble_Money* money2 = pool->GetBubbleMoney();
    ASSERT_NE(money1, nullptr);
    EXPECT_NE(money1, money2);
    EXPECT_FALSE(Shown(money1));
    EXPECT_EQ(money1->GetObject()->Parent(), nullptr);

    // Pooled bubbles live under the bubble canvas; a hidden one is free.
    UIGame_CarryingFull* sign = pool->GetFullBubble();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->GetObject()->Parent(), w.world->FindObject("Game/Balloons"));
    // Being active is what marks a pooled bubble as taken, so a caller has to switch it on before
    // the next request.
    EXPECT_EQ(pool->GetFullBubble(), sign) << "not switched on: still free";

    // A stack's own full sign is never handed to another taker, even while hidden.
    UIGame_CarryingFull* owned = pool->CreateFullBubble();
    ASSERT_NE(owned, nullptr);
    // Now the first sign is busy and the owned one is hidden. A pool that looked at the active
    // flag alone would hand out the owned sign.
    sign->GetObject()->SetActive(true);
    UIGame_CarryingFull* next = pool->GetFullBubble();
    EXPECT_NE(next, owned);
    EXPECT_NE(next, sign);

    // A stage entry destroys the pooled bubbles; the next request makes a new one.
    UIGame_Bubble_Require* order = pool->GetRequireBubble();
    // The reference turns false once its bubble is destroyed. Comparing pointers would prove less,
    // since a new bubble may get the same address.
    engine::Ref<UIGame_Bubble_Require> old(order);
    pool->ClearAll();
    // The step lets the destruction finish before the reference is tested.
    w.Step();
    EXPECT_FALSE(old);
    UIGame_Bubble_Require* fresh = pool->GetRequireBubble();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetObject()->Parent(), w.world->FindObject("Game/Balloons"));
}

TEST_F(BubbleTest, KindsShowWhatTheyAreTold) {
    UIGame_Bubble_Money* money = pool->GetBubbleMoney();
    money->GetObject()->SetActive(true);
    money->SetPickingAmount(40);
    // A second amount replaces the first, so the text is +65 and not +105.
    money->SetPickingAmount(65);
    EXPECT_EQ(money->AmountText()->GetText(), "+65");

    UIGame_Bubble_Stack* stack = pool->GetBubbleStack();
    stack->SetStackAmount(1234);
    EXPECT_EQ(stack->AmountText()->GetText(), "1234");

    UIGame_Bubble_Require* order = pool->GetRequireBubble();
    order->Initialize(target, GameManager::Item()->GetItem(ITEM_TYPE::TOMATO));
    EXPECT_FALSE(order->WaitTimer()->GetObject()->ActiveSelf()) << "no ring before the patience runs";
    order->SetRequireAmount(5);
    EXPECT_EQ(order->AmountText()->GetText(), "5");
    // Two of five delivered: the text counts down to 3 while the slider counts up to 2 of 5.
    order->AddAmount(1);
    order->AddAmount(1);
    EXPECT_EQ(order->AmountText()->GetText(), "3") << "the count still missing";
    EXPECT_FLOAT_EQ(order->AmountSlider()->Value(), 2);
    EXPECT_FLOAT_EQ(order->AmountSlider()->MaxValue(), 5);
}

TEST_F(BubbleTest, PatienceRing) {
    // The order waiting time of the sheets is 20 s.
    const engine::Color red(1, 0, 0, 1), yellow(1, 235.0f / 255.0f, 4.0f / 255.0f, 1), green(0, 1, 0, 1);
    // The fill is the time left over 20 s: 6 / 20 = 0.3 is red, 0.5 and 0.6 are yellow, 0.8 and
    // above green. With 25 s left, more than the full time, the ring stays hidden.
    const struct {
        float left;
        bool shown;
        float fill;
        engine::Color color;
    } cases[] = {
        {10, true, 0.5f, yellow}, {6, true, 0.3f, red},    {12, true, 0.6f, yellow},
        {16, true, 0.8f, green},  {20, true, 1.0f, green}, {25, false, 1.0f, green},
    };
    UIGame_Bubble_Require* order = pool->GetRequireBubble();
    order->Initialize(target, nullptr);
    engine::Image* ring = order->WaitTimer();
    for (const auto& c : cases) {
        order->SetWaitTimer(c.left);
        EXPECT_EQ(ring->GetObject()->ActiveSelf(), c.shown) << c.left << " s left";
        // Fill and color are not checked on a hidden ring.
        if (!c.shown) continue;
        EXPECT_NEAR(ring->FillAmount(), c.fill, 1e-5) << c.left << " s left";
        EXPECT_EQ(ring->GetColor(), c.color) << c.left << " s left";
    }
}
