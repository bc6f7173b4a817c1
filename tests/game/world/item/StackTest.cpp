// Piles of crates and the output stack: the four-crate limit with overflow
// kept as a count, the stack's limit, its hand-over to the farmer and its
// save slot.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/world/sites/stack/CrateStackBehaviour.hpp"
#include "game/world/sites/stack/ItemStackArea.hpp"
#include "game/world/stage/item/CrateBehaviour.hpp"
#include "game/world/stage/save/SaveManager.hpp"
#include "support/world/ActorFixture.hpp"

using namespace game;
using namespace actors_test;

namespace {

// Builds crate piles and output stack areas in the fixture's world and checks how goods are
// stored, counted, saved and handed to the player. A pile keeps goods in up to four crates and the
// rest as a bare number, with a bubble showing the total. A stack area puts such a pile behind a
// limit, a save slot and a timed hand-over to the player's carry. The pile helper initialises its
// pile, while a stack area needs InitializeStack from the test, after saved text has been put in
// the store.
class StackTest : public ActorFixture {
protected:
    // The flag decides the crate size: with false a crate holds six goods, with true four.
    CrateStackBehaviour* Pile(ITEM_TYPE type, bool isCounter) {
        engine::Object* o = world->CreateObject("Pile");
        o->GetTransform().SetPosition({6, 0, 6});
        auto* pile = o->AddComponent<CrateStackBehaviour>();
        pile->Initialize(type, isCounter);
        return pile;
    }
    // An output stack area with its zone, not yet initialised.
    ItemStackArea* StackArea(engine::Vec3 position = {0, 0, 8}) {
        engine::Object* o = world->CreateObject("Stack");
        o->GetTransform().SetPosition(position);
        // The zone is 2 by 2 units on the ground, so a farmer placed on the stack's position
        // stands inside it and one at z = -10 stands well outside.
        o->AddComponent<engine::BoxCollider>()->SetSize({2, 1, 2});
        return o->AddComponent<ItemStackArea>();
    }
    // A null component counts as not shown, so a check for a hidden bubble passes both when there
    // is none and when it is inactive.
    static bool Shown(engine::Component* c) { return c && c->GetObject()->ActiveSelf(); }
};

} // namespace

TEST_F(StackTest, PileBeyondFourCratesCountsOverflowAndHandsItOutFirst) {
    CrateStackBehaviour* pile = Pile(ITEM_TYPE::CORN, false);
    // Output-stack crates hold six: four full crates, then three more goods.
    for (int i = 0; i < 27; ++i)
        pile->AddItem(Good(ITEM_TYPE::CORN, {0, 0, 0}));
    // Four crates of six hold 24 goods, so 27 goods leave 3 in the additional amount; StackAmount
    // is the sum of both.
    EXPECT_EQ(pile->StackAmount(), 27);
    EXPECT_EQ(pile->CrateCount(), 4);
    EXPECT_EQ(pile->AdditionalAmount(), 3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pile->GetCrate(i)->IsFull());
        // Each crate sits 0.3 above the one below, which puts the four at local heights 0, 0.3,
        // 0.6 and 0.9.
        EXPECT_NEAR(pile->GetCrate(i)->GetTransform().LocalPosition().y, 0.3f * i, 1e-5f);
    }
    TestBubble* count = AsTestBubble(pile->StackBubble());
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->Shown());
    EXPECT_EQ(count->amount, 27);
    EXPECT_EQ(count->item, ITEM_TYPE::CORN);
    EXPECT_EQ(count->target, &pile->GetTransform());

    // The next three goods are new pooled ones at the pile; no crate loses one.
    StepSeconds(0.5f);
    for (int i = 0; i < 3; ++i) {
        ItemBehaviour* good = nullptr;
        ASSERT_TRUE(pile->TryPickItem(good));
        EXPECT_EQ(good->ItemType(), ITEM_TYPE::CORN);
        EXPECT_FALSE(good->GetObject()->ActiveSelf());
        // The goods were added at the origin and the pile stands at (6, 0, 6), so this position
        // shows the picked good was placed at the pile.
        EXPECT_EQ(good->GetTransform().Position(), pile->GetTransform().Position());
        // The top crate stays at six while the additional amount runs down from 3 to 0.
        EXPECT_EQ(pile->GetCrate(3)->Items.size(), 6u);
    }
    ItemBehaviour* good = nullptr;
    ASSERT_TRUE(pile->TryPickItem(good));
    EXPECT_EQ(pile->GetCrate(3)->Items.size(), 5u); // now from the top crate
    // Four picks have been made: three from the additional amount and one from the top crate, so
    // 27 becomes 23.
    EXPECT_EQ(pile->StackAmount(), 23);
}

// Five goods make one crate of four and a second with one. Four picks leave a total of 1 on the
// bubble, and the fifth removes the last crate and closes it.
TEST_F(StackTest, CounterPilesUseCarryCratesAndTheLastPickClosesTheBubble) {
    CrateStackBehaviour* pile = Pile(ITEM_TYPE::TOMATO, true);
    for (int i = 0; i < 5; ++i)
        pile->AddItem(Good(ITEM_TYPE::TOMATO));
    ASSERT_EQ(pile->CrateCount(), 2); // carry crates hold four
    EXPECT_EQ(pile->GetCrate(0)->StackableAmount(), 4);
    // The pointer is taken while the bubble is open, because its counters are still read after the
    // pile has closed it.
    TestBubble* count = AsTestBubble(pile->StackBubble());
    ItemBehaviour* good = nullptr;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(pile->TryPickItem(good));
    EXPECT_TRUE(count->Shown());
    EXPECT_EQ(count->amount, 1);
    ASSERT_TRUE(pile->TryPickItem(good));
    EXPECT_EQ(pile->CrateCount(), 0);
    EXPECT_TRUE(pile->IsEmpty());
    EXPECT_EQ(count->closes, 1);
    EXPECT_FALSE(count->Shown());
    const int pops = count->pops;
    EXPECT_FALSE(pile->TryPickItem(good)); // an empty pile leaves its bubble alone
    // The variable still held the good of the last successful pick, so null here shows that a
    // failed pick clears it.
    EXPECT_EQ(good, nullptr);
    EXPECT_EQ(count->closes, 1);
    EXPECT_EQ(count->pops, pops);
}

TEST_F(StackTest, OutputStackStopsAtItsLimitAndShowsItsFullSign) {
    ItemStackArea* stack = StackArea();
    stack->InitializeStack(ITEM_TYPE::TOMATO, 3);
    // The key ends in the name of the stack's kind, so a tomato stack and a corn stack keep
    // separate slots.
    EXPECT_EQ(stack->SaveKey(), "Stack_10000_TOMATO");
    EXPECT_TRUE(GameManager::Save()->IsRegistered("Stack_10000_TOMATO"));
    EXPECT_FALSE(Shown(stack->FullBubble()));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(stack->AddItem(Good(ITEM_TYPE::TOMATO)));
    EXPECT_EQ(stack->GetRemainSpace(), 1);
    EXPECT_FALSE(Shown(stack->FullBubble()));
    // The sign already exists while the stack has room and is merely hidden, so its pops can be
    // compared before and after the good that fills the stack.
    TestBubble* sign = AsTestBubble(stack->FullBubble());
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->follow);
    const int pops = sign->pops;
    EXPECT_TRUE(stack->AddItem(Good(ITEM_TYPE::TOMATO)));
    EXPECT_TRUE(stack->IsFull());
    EXPECT_TRUE(sign->Shown());
    EXPECT_GT(sign->pops, pops); // shaken
    // The full sign takes the place of the count bubble once the limit is reached.
    EXPECT_FALSE(Shown(stack->Stack()->StackBubble()));
    EXPECT_TRUE(fullPool.empty()); // its own sign, not one from the pool
    ItemBehaviour* extra = Good(ITEM_TYPE::TOMATO);
    EXPECT_FALSE(stack->AddItem(extra));
    EXPECT_EQ(stack->StackAmount(), 3);
    // The limit can change; goods already stacked stay.
    stack->SetMaxStackAmount(2);
    EXPECT_EQ(stack->StackAmount(), 3);
    // The remaining space is the limit minus the amount, here 2 - 3, so callers can meet a
    // negative number after the limit is lowered.
    EXPECT_EQ(stack->GetRemainSpace(), -1);
    // The slot's text is the plain number of goods held, even when that lies above the limit.
    EXPECT_EQ(stack->Save(), "3");
}

TEST_F(StackTest, RestoreFillsItsOwnKindUpToTheLimit) {
    auto& store = world->Service<engine::SaveStore>();
    // The texts go in before InitializeStack, since that call reads the slot.
    store.SetText("Stack_10000_CORN", "80");
    store.SetText("Stack_10000_TOMATO", "20");
    ItemStackArea* corn = StackArea({0, 0, 8});
    corn->InitializeStack(ITEM_TYPE::CORN, 60);
    ItemStackArea* tomato = StackArea({0, 0, 14});
    tomato->InitializeStack(ITEM_TYPE::TOMATO, 60);
    // Of the 80 saved goods the limit of 60 lets in 60; the 20 tomatoes below fit whole.
    EXPECT_EQ(corn->StackAmount(), 60);
    EXPECT_TRUE(corn->IsFull());
    EXPECT_EQ(tomato->StackAmount(), 20);
    EXPECT_EQ(tomato->Stack()->GetCrate(0)->ItemType, ITEM_TYPE::TOMATO);

    // A slot that does not hold a count is reported and restores nothing.
    store.SetText("Stack_10000_WHEAT", "lots");
    ItemStackArea* wheat = StackArea({8, 0, 8});
    wheat->InitializeStack(ITEM_TYPE::WHEAT, 30);
    EXPECT_EQ(wheat->StackAmount(), 0);
    EXPECT_TRUE(engine::Log::Contains("Stack_10000_WHEAT", engine::LogLevel::Error));

    ASSERT_TRUE(GameManager::Save()->SaveAll());
    // The save writes the restored amount over the old text, so the 20 goods beyond the limit are
    // gone from the slot as well.
    EXPECT_EQ(store.LoadText("Stack_10000_CORN"), "60");
}

TEST_F(StackTest, FarmerTakesGoodsOnePerPickIntervalUntilFull) {
    ItemStackArea* stack = StackArea({0, 0, 8});
    stack->InitializeStack(ITEM_TYPE::TOMATO, 30);
    for (int i = 0; i < 10; ++i)
        stack->AddItem(Good(ITEM_TYPE::TOMATO));
    // With room for two goods the carry fills after the second pick, while eight of the ten stay
    // on the stack.
    Player()->Stat.CarryAmount = 2;
    const float interval = GameManager::Config().ITEM_PICK_SPEED;

    Player()->GetTransform().SetPosition({0, 0, 8});
    ASSERT_TRUE(RunUntil(30, [&] { return Carry()->CarryingAmount() == 1; })); // the first one at once
    EXPECT_TRUE(stack->IsPicking());
    // The small margin on top of the interval lets a pick that falls due between two frames still
    // run.
    StepSeconds(interval + 0.02f);
    EXPECT_EQ(Carry()->CarryingAmount(), 2);
    StepSeconds(1.0f);
    EXPECT_EQ(Carry()->CarryingAmount(), 2);
    EXPECT_EQ(stack->StackAmount(), 8);
    EXPECT_FALSE(Shown(stack->FullBubble()));

    // Room again while still standing there: the hand-over goes on.
    Player()->Stat.CarryAmount = 3;
    StepSeconds(0.2f);
    EXPECT_EQ(Carry()->CarryingAmount(), 3);
    // Leaving ends it.
    Player()->GetTransform().SetPosition({0, 0, -10});
    // These steps let the area notice that the farmer has left before the capacity rises to 10.
    // Raised earlier, the seven new free places could still be filled from the stack.
    StepSeconds(0.2f);
    Player()->Stat.CarryAmount = 10;
    StepSeconds(1.0f);
    EXPECT_EQ(Carry()->CarryingAmount(), 3);
    EXPECT_FALSE(stack->IsPicking());
}
