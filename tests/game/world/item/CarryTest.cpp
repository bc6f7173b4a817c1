// Carrying goods: capacity, crates on the back, picks by kind, the restore of
// saved goods beyond capacity, and the "full" sign.
#include <gtest/gtest.h>

#include "game/world/actors/character/AnimationModule.hpp"
#include "game/world/stage/item/CrateBehaviour.hpp"
#include "support/world/ActorFixture.hpp"

using namespace game;
using namespace actors_test;

namespace {

class CarryTest : public ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        Player()->Stat.CarryAmount = 10;
    }
    void Add(ITEM_TYPE type, int count) {
        for (int i = 0; i < count; ++i)
            Carry()->AddItem(Good(type), true, false);
    }
    bool FullShown() const {
        TestBubble* full = AsTestBubble(Carry()->FullBubble());
        return full && full->Shown();
    }
    bool CarryingFlag() const {
        return Player()->GetModule<AnimationModule>()->GetAnimator()->GetBool(AnimationModule::CARRY_HASH);
    }
};

} // namespace

TEST_F(CarryTest, GoodsFillCratesBottomFirstAndCratesPileOnTheBack) {
    int changes = 0;
    const engine::Connection heard = Carry()->OnCarryingChanged.Connect([&] { ++changes; });
    Add(ITEM_TYPE::TOMATO, 6);
    Add(ITEM_TYPE::CORN, 1);
    EXPECT_EQ(changes, 7);
    EXPECT_EQ(Carry()->CarryingAmount(), 7);
    EXPECT_EQ(Carry()->CountOf(ITEM_TYPE::TOMATO), 6);
    EXPECT_EQ(Carry()->CountOf(ITEM_TYPE::CORN), 1);
    // Crates of four: tomatoes in the first two, corn in a third on top.
    ASSERT_EQ(Carry()->CrateCount(), 3);
    EXPECT_EQ(Carry()->GetCrate(0)->Items.size(), 4u);
    EXPECT_EQ(Carry()->GetCrate(1)->Items.size(), 2u);
    EXPECT_EQ(Carry()->GetCrate(2)->ItemType, ITEM_TYPE::CORN);
    EXPECT_TRUE(CarryingFlag());

    // Every frame the crates stand on the storage point, each on the one below.
    Player()->GetTransform().SetPosition({3, 0, 2});
    StepSeconds(0.5f);
    const engine::Vec3 storage = Player()->GetObject()->FindChild("Back")->GetTransform().Position();
    for (int i = 0; i < 3; ++i) {
        const engine::Vec3 at = Carry()->GetCrate(i)->GetTransform().Position();
        EXPECT_NEAR(glm::distance(at, storage + engine::Vec3(0, 0.3f * i, 0)), 0, 1e-4f) << "crate " << i;
    }
    // The goods have landed on their crate slots.
    ItemBehaviour* first = Carry()->GetCrate(0)->Items[0].Get();
    EXPECT_EQ(first->GetObject()->Parent(), Carry()->GetCrate(0)->ItemPositions[0].Get());
    EXPECT_EQ(first->GetTransform().LocalScale(), engine::Vec3(1));
}

TEST_F(CarryTest, CapacityRefusesGoodsUnlessSpaceIsIgnored) {
    Add(ITEM_TYPE::TOMATO, 9);
    EXPECT_TRUE(Carry()->HasFreeSpace());
    EXPECT_FALSE(FullShown());
    Add(ITEM_TYPE::TOMATO, 1);
    EXPECT_FALSE(Carry()->HasFreeSpace());
    EXPECT_TRUE(FullShown());

    ItemBehaviour* extra = Good(ITEM_TYPE::CORN, {5, 0, 5});
    EXPECT_FALSE(Carry()->AddItem(extra, true, false));
    EXPECT_EQ(Carry()->CarryingAmount(), 10);
    EXPECT_EQ(extra->GetObject()->Parent(), nullptr); // left untouched
    EXPECT_EQ(extra->GetTransform().Position(), engine::Vec3(5, 0, 5));

    // The sign follows the farmer; an add that leaves the carry full pops it again.
    TestBubble* sign = AsTestBubble(Carry()->FullBubble());
    EXPECT_TRUE(sign->follow);
    EXPECT_EQ(sign->target, &Player()->GetTransform());
    const int pops = sign->pops;
    EXPECT_TRUE(Carry()->AddItem(extra, true, true));
    EXPECT_EQ(Carry()->CarryingAmount(), 11);
    EXPECT_TRUE(FullShown());
    EXPECT_GT(sign->pops, pops);
}

TEST_F(CarryTest, PicksTakeFromTheTopAndReleaseTheFullSign) {
    Add(ITEM_TYPE::TOMATO, 4);
    Add(ITEM_TYPE::CORN, 6);
    ASSERT_TRUE(FullShown());
    int changes = 0;
    const engine::Connection heard = Carry()->OnCarryingChanged.Connect([&] { ++changes; });

    TestBubble* sign = AsTestBubble(Carry()->FullBubble());
    ItemBehaviour* good = nullptr;
    ASSERT_TRUE(Carry()->TryPickAnyItem(good));
    EXPECT_EQ(good->ItemType(), ITEM_TYPE::CORN); // the top crate's kind
    EXPECT_FALSE(good->GetObject()->ActiveSelf());
    EXPECT_FALSE(FullShown());
    EXPECT_EQ(sign->closes, 1);
    EXPECT_EQ(Carry()->FullBubble(), nullptr); // a closed pooled sign is dropped

    // A kind that is not carried: nothing taken, yet the sign and callback run.
    Add(ITEM_TYPE::CORN, 1);
    ASSERT_TRUE(FullShown());
    changes = 0;
    EXPECT_FALSE(Carry()->TryPickItem(ITEM_TYPE::WHEAT, good));
    EXPECT_EQ(good, nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(FullShown());
    EXPECT_EQ(Carry()->CarryingAmount(), 10);

    // Tomatoes come out of their own crate below the corn; emptied crates go.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Carry()->TryPickItem(ITEM_TYPE::TOMATO, good));
    EXPECT_FALSE(Carry()->HasItem(ITEM_TYPE::TOMATO));
    EXPECT_EQ(Carry()->CountOf(ITEM_TYPE::TOMATO), 0); // the kind keeps its entry
    EXPECT_EQ(Carry()->CarryingDictionary().front().first, ITEM_TYPE::TOMATO);
    EXPECT_EQ(Carry()->CrateCount(), 2);
    while (Carry()->TryPickAnyItem(good)) {
    }
    EXPECT_EQ(Carry()->CarryingAmount(), 0);
    EXPECT_FALSE(Carry()->IsItemCarrying());
    EXPECT_FALSE(CarryingFlag());
    changes = 0;
    EXPECT_FALSE(Carry()->TryPickItem(ITEM_TYPE::CORN, good)); // an empty carry runs no callback
    EXPECT_EQ(changes, 0);
}

TEST_F(CarryTest, SavedGoodsBeyondCapacityAreRestoredWhole) {
    Carry()->InitializeSaved({{ITEM_TYPE::TOMATO, 15}, {ITEM_TYPE::CORN, 0}});
    EXPECT_EQ(Carry()->CarryingAmount(), 15);
    EXPECT_TRUE(FullShown());
    EXPECT_FALSE(Carry()->AddItem(Good(ITEM_TYPE::TOMATO), true, false));
    // Free space means fewer goods than the capacity: six have to go first.
    ItemBehaviour* good = nullptr;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Carry()->TryPickAnyItem(good));
    EXPECT_FALSE(Carry()->HasFreeSpace());
    ASSERT_TRUE(Carry()->TryPickAnyItem(good));
    EXPECT_TRUE(Carry()->HasFreeSpace());
}

TEST_F(CarryTest, ClearEmptiesEverythingAndTheGoodsReturnToTheirPool) {
    Add(ITEM_TYPE::TOMATO, 3);
    Step(); // a flight is still under way when the carry is emptied
    CrateBehaviour* crate = Carry()->GetCrate(0);
    ItemBehaviour* good = crate->Items[0].Get();
    Carry()->Clear();
    EXPECT_EQ(Carry()->CarryingAmount(), 0);
    EXPECT_EQ(Carry()->CrateCount(), 0);
    EXPECT_EQ(Carry()->CountOf(ITEM_TYPE::TOMATO), 0);
    EXPECT_FALSE(crate->GetObject()->ActiveSelf());
    StepSeconds(1.0f);
    EXPECT_FALSE(good->GetObject()->ActiveSelf()); // the flight did not land it again
    EXPECT_EQ(Info(ITEM_TYPE::TOMATO)->GetPoolItem(), good);

    // Initialising the character's modules again starts it empty-handed too.
    Add(ITEM_TYPE::CORN, 2);
    Player()->InitModules();
    EXPECT_EQ(Carry()->CarryingAmount(), 0);
    EXPECT_TRUE(Carry()->HasFreeSpace());
}
