// Factories on the real data: the farmer hands over inputs one per pick
// interval and the cycle stacks its products; the catch-up after time away;
// cycles that would never end; the stack's limit; the income value.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/system/GameClock.hpp"
#include "game/system/InputManager.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/factory/Factory.hpp"
#include "game/world/sites/factory/FactoryBuilding.hpp"
#include "game/world/sites/stack/ItemStackArea.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ScriptedPlayer.hpp"

using namespace game;
using testsupport::HeadlessGame;
using testsupport::ScriptedPlayer;

namespace {

constexpr int kKetchupFactory = 10005;

using testsupport::GiveGoods;

FactoryBuilding* Ketchup() {
    return dynamic_cast<FactoryBuilding*>(GameManager::Building()->GetBuilding(kKetchupFactory));
}
int64_t ClockNow() {
    return GameClock::UnixTimeNow();
}

class FactoryTest : public ::testing::Test {
protected:
    explicit FactoryTest(std::string saveDir = {}) : game(12345, std::move(saveDir)) {}

    void SetUp() override {
        engine::Log::ClearCaptured();
        ASSERT_TRUE(game.BootToFirstStage());
    }

    // Opens the ketchup factory as its paid pad would, and lets its build sequence end.
    void OpenKetchup() {
        ASSERT_NE(Ketchup(), nullptr);
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 10000);
        Ketchup()->Build();
        ASSERT_TRUE(game.RunUntil(60 * 5, [] {
            return UserDataManager::Building()->GetBuildingData(kKetchupFactory)->IsOpen &&
                   !GameManager::Input()->IsLocked;
        }));
        ASSERT_NE(Ketchup()->GetFactory(), nullptr);
        ASSERT_TRUE(Ketchup()->GetFactory()->GetObject()->ActiveInHierarchy());
    }

    HeadlessGame game;
    ScriptedPlayer player{game};
};

} // namespace

TEST_F(FactoryTest, TheFarmerHandsOverInputsOneAPickIntervalAndTheCycleStacksProducts) {
    OpenKetchup();
    Factory* factory = Ketchup()->GetFactory();
    // Level 0 of the ketchup row: one tomato a bottle, 6 s a cycle.
    EXPECT_EQ(factory->RequireAmount(), 1);
    EXPECT_EQ(factory->ProductAmount(), 1);
    EXPECT_FLOAT_EQ(factory->Duration(), 6.0f);
    GiveGoods(ITEM_TYPE::TOMATO, 4);
    GiveGoods(ITEM_TYPE::CORN, 2);

    const engine::Vec3 zone = player.ZonePoint(factory->GetObject());
    ASSERT_TRUE(game.RunUntil(60 * 30, [&] {
        player.SteerTowards(zone, 0.3f);
        return factory->PlacedAmount() + (factory->IsProgressing() ? 1 : 0) > 0;
    }));
    player.ReleaseStick();
    // The first is taken at once, the rest one pick interval (0.05 s) apart;
    // the corn stays on the farmer.
    ASSERT_TRUE(game.RunUntil(
        30, [] { return GameManager::Player()->CarryModule()->CountOf(ITEM_TYPE::TOMATO) == 0; }));
    EXPECT_EQ(GameManager::Player()->CarryModule()->CountOf(ITEM_TYPE::CORN), 2);
    EXPECT_TRUE(factory->IsProgressing());
    EXPECT_EQ(factory->PlacedAmount(), 4);

    // Four cycles of 6 s, one bottle each, onto the output stack.
    ItemStackArea* stack = factory->GetItemStackArea();
    ASSERT_NE(stack, nullptr);
    game.Step(60 * 6 + 2);
    EXPECT_EQ(stack->StackAmount(), 1);
    EXPECT_EQ(factory->PlacedAmount(), 3);
    ASSERT_TRUE(game.RunUntil(60 * 20, [&] { return stack->StackAmount() == 4; }));
    EXPECT_EQ(factory->PlacedAmount(), 0);
    game.Step(60 * 7);
    EXPECT_FALSE(factory->IsProgressing());
    EXPECT_EQ(stack->ItemType(), ITEM_TYPE::KETCHUP);
}

TEST_F(FactoryTest, ALevelChangeScalesTheCycleAndKeepsThePlacedInputs) {
    OpenKetchup();
    Factory* factory = Ketchup()->GetFactory();
    const SpecDataManager* spec = SpecDataManager::Instance();
    // Three inputs a product, 10 s: level 0 needs 3 for 1, level 2 needs 9 for 3.
    factory->RefreshSpec(spec->GetSpecItem(104), spec->GetSpecItem(101), 3, 10, 1);
    EXPECT_EQ(factory->RequireAmount(), 3);
    factory->RefreshSpec(spec->GetSpecItem(104), spec->GetSpecItem(101), 3, 10, 3);
    EXPECT_EQ(factory->RequireAmount(), 9);
    EXPECT_EQ(factory->ProductAmount(), 3);
}

TEST_F(FactoryTest, ALevelUpDuringACycleEndsItWithTheAmountsItStartedWith) {
    OpenKetchup();
    Factory* factory = Ketchup()->GetFactory();
    ItemStackArea* stack = factory->GetItemStackArea();
    const SpecDataManager* spec = SpecDataManager::Instance();
    // A long cycle of level 0's amounts, so that the build sequence ends within it.
    factory->RefreshSpec(spec->GetSpecItem(104), spec->GetSpecItem(101), 1, 60, 1);
    nlohmann::ordered_json saved;
    saved["Placed"] = 1;
    saved["LastTime"] = ClockNow();
    factory->Load(saved.dump());
    ASSERT_TRUE(game.RunUntil(5, [&] { return factory->IsProgressing(); }));
    // Level 1 makes two bottles of two tomatoes a cycle; this cycle took one.
    Ketchup()->Build();
    ASSERT_TRUE(game.RunUntil(60 * 30, [&] { return factory->RequireAmount() == 2; }));
    ASSERT_TRUE(factory->IsProgressing());
    ASSERT_TRUE(game.RunUntil(60 * 60, [&] { return !factory->IsProgressing(); }));
    EXPECT_EQ(stack->StackAmount(), 1);
    EXPECT_EQ(factory->PlacedAmount(), 0);
}

TEST_F(FactoryTest, TheCatchUpRunsTheCyclesTimeInputsAndStackRoomAllow) {
    OpenKetchup();
    Factory* factory = Ketchup()->GetFactory();
    ItemStackArea* stack = factory->GetItemStackArea();
    const SpecDataManager* spec = SpecDataManager::Instance();
    constexpr int kRoomy = 1000;
    struct Case {
        int requireAmount;
        float duration;
        int productAmount;
        int placed;
        int64_t elapsed;
        int room; // free places on the output stack
        int cycles;
        int stacked;
    };
    const Case cases[] = {
        {3, 10, 1, 7, 65, kRoomy, 2, 2},  // the inputs run out first: 7 / 3 = 2 < 6
        {3, 10, 1, 7, 15, kRoomy, 1, 1},  // the time runs out first
        {3, 10, 1, 7, -30, kRoomy, 0, 0}, // the clock went back
        {3, 0, 1, 7, 65, kRoomy, 0, 0},   // a cycle of no time
        {0, 10, 1, 7, 65, kRoomy, 0, 0},  // a cycle of no inputs
        {1, 6, 1, 10, 3600, 0, 0, 0},     // a full stack waits, with every input kept
        {1, 6, 1, 30, 3600, 3, 3, 3},     // the room runs out first: 27 inputs stay
        {1, 6, 2, 30, 3600, 3, 2, 3},     // the second cycle starts with room for one of its two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.requireAmount << " " << c.duration << " x" << c.productAmount << " placed "
                     << c.placed << " after " << c.elapsed << " room " << c.room);
        factory->RefreshSpec(spec->GetSpecItem(104), spec->GetSpecItem(101), c.requireAmount, c.duration,
                             c.productAmount);
        const int before = stack->StackAmount();
        stack->SetMaxStackAmount(before + c.room);
        nlohmann::ordered_json saved;
        saved["Placed"] = c.placed;
        saved["LastTime"] = ClockNow() - c.elapsed;
        factory->Load(saved.dump());
        EXPECT_EQ(stack->StackAmount() - before, c.stacked);
        EXPECT_EQ(factory->PlacedAmount(), c.placed - c.cycles * c.requireAmount * c.productAmount);
        // Live, a cycle without time or inputs never starts either.
        if (c.requireAmount == 0 || c.duration == 0) {
            game.Step(30);
            EXPECT_FALSE(factory->IsProgressing());
        }
    }
    // A damaged slot leaves nothing placed and names the slot.
    factory->Load(R"({"Placed":-5,"LastTime":0})");
    EXPECT_EQ(factory->PlacedAmount(), 0);
    factory->Load("not json");
    EXPECT_TRUE(engine::Log::Contains(factory->SaveKey()));
}

TEST_F(FactoryTest, ACycleOntoANearlyFullStackKeepsWhatFitsAndShowsTheFullSign) {
    OpenKetchup();
    Factory* factory = Ketchup()->GetFactory();
    ItemStackArea* stack = factory->GetItemStackArea();
    const SpecDataManager* spec = SpecDataManager::Instance();
    ItemInfo* ketchup = GameManager::Item()->GetItem(ITEM_TYPE::KETCHUP);
    while (stack->StackAmount() < stack->MaxStackAmount() - 1) {
        ItemBehaviour* good = ketchup->GetPoolItem();
        good->GetObject()->SetActive(true);
        ASSERT_TRUE(stack->AddItem(good));
    }
    factory->RefreshSpec(spec->GetSpecItem(104), spec->GetSpecItem(101), 1, 6, 3);
    nlohmann::ordered_json saved;
    saved["Placed"] = 3;
    saved["LastTime"] = ClockNow();
    factory->Load(saved.dump());
    factory->Product();
    EXPECT_EQ(stack->StackAmount(), stack->MaxStackAmount());
    EXPECT_TRUE(stack->IsFull());
    // A full stack starts no cycle.
    factory->Load(saved.dump());
    game.Step(30);
    EXPECT_FALSE(factory->IsProgressing());
}

TEST(FactoryGoldValue, IsTheWholePartOfMinutesTimesPrice) {
    EXPECT_EQ(FactoryBuilding::GoldValue(30, 25), 12);
    EXPECT_EQ(FactoryBuilding::GoldValue(6, 20), 2);
    EXPECT_EQ(FactoryBuilding::GoldValue(0, 20), 0);
}

namespace {

class FactoryReload : public ::testing::Test {
protected:
    testsupport::TempDir dir;
};

} // namespace

TEST_F(FactoryReload, PlacedInputsCatchUpAfterTimeAwayAndNotAfterAClockTurnedBack) {
    const std::string key = "Factory_KETCHUP_10000";
    int64_t savedAt = 0;
    {
        HeadlessGame first(12345, dir.Str());
        ASSERT_TRUE(first.BootToFirstStage());
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 10000);
        Ketchup()->Build();
        ASSERT_TRUE(first.RunUntil(60 * 5, [] {
            return !GameManager::Input()->IsLocked &&
                   Ketchup()->GetFactory()->GetObject()->ActiveInHierarchy();
        }));
        // Fill the stack so that the placed inputs wait, then leave.
        Factory* factory = Ketchup()->GetFactory();
        ItemStackArea* stack = factory->GetItemStackArea();
        ItemInfo* ketchup = GameManager::Item()->GetItem(ITEM_TYPE::KETCHUP);
        while (!stack->IsFull()) {
            ItemBehaviour* good = ketchup->GetPoolItem();
            good->GetObject()->SetActive(true);
            stack->AddItem(good);
        }
        nlohmann::ordered_json placed;
        placed["Placed"] = 5;
        placed["LastTime"] = ClockNow();
        factory->Load(placed.dump());
        first.LoseFocus();
        engine::SaveStore store(first.World());
        const auto doc = nlohmann::json::parse(store.LoadText(key));
        EXPECT_EQ(doc["Placed"], 5);
        savedAt = doc["LastTime"].get<int64_t>();
        // Stamped with the time of the save, so the catch-up counts only the time away.
        EXPECT_NEAR(static_cast<double>(savedAt), static_cast<double>(ClockNow()), 1.0);
        EXPECT_EQ(store.LoadText(key), nlohmann::ordered_json({{"Placed", 5}, {"LastTime", savedAt}}).dump());
        // Away for 20 s of game clock; the stack is emptied meanwhile so the cycles have room.
        store.SetText(key, nlohmann::ordered_json{{"Placed", 5}, {"LastTime", savedAt - 20}}.dump());
        store.SetText("Stack_10000_KETCHUP", "0");
    }
    {
        HeadlessGame second(12345, dir.Str());
        second.Boot();
        ASSERT_TRUE(second.RunUntilScene("Farm_10000"));
        ASSERT_TRUE(second.RunUntil(60, [] { return Ketchup() && Ketchup()->GetFactory(); }));
        Factory* factory = Ketchup()->GetFactory();
        // The new run's clock starts where the first one did, a little before
        // the save: 20 s minus that gap gives three 6 s cycles at most.
        EXPECT_GE(factory->GetItemStackArea()->StackAmount(), 1);
        EXPECT_LE(factory->GetItemStackArea()->StackAmount(), 3);
        EXPECT_EQ(factory->PlacedAmount() + factory->GetItemStackArea()->StackAmount(), 5);
        second.LoseFocus();
        engine::SaveStore store(second.World());
        // A clock turned back a long way: the slot claims a save in the future.
        store.SetText(key, nlohmann::ordered_json{{"Placed", 5}, {"LastTime", ClockNow() + 3600}}.dump());
        store.SetText("Stack_10000_KETCHUP", "0");
    }
    HeadlessGame third(12345, dir.Str());
    third.Boot();
    ASSERT_TRUE(third.RunUntilScene("Farm_10000"));
    ASSERT_TRUE(third.RunUntil(60, [] { return Ketchup() && Ketchup()->GetFactory(); }));
    EXPECT_EQ(Ketchup()->GetFactory()->PlacedAmount(), 5);
    EXPECT_EQ(Ketchup()->GetFactory()->GetItemStackArea()->StackAmount(), 0);
}
