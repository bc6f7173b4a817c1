// The first stage played through the joystick: buy the first farm, harvest,
// sell at the counter to customers, collect the money, and keep it all across
// a save and a reload.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.hpp"
#include "game/system/InputManager.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/actors/money/MoneyBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/PurchaseArea.hpp"
#include "game/world/sites/counter/Counter.hpp"
#include "game/world/sites/counter/CounterBuilding.hpp"
#include "game/world/sites/farm/Farm.hpp"
#include "game/world/sites/farm/FarmBuilding.hpp"
#include "game/world/sites/farm/Plant.hpp"
#include "game/world/sites/stack/CrateStackBehaviour.hpp"
#include "game/world/sites/stack/MoneyStack.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/FirstStage.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ScriptedPlayer.hpp"

using namespace game;
using testsupport::HeadlessGame;
using testsupport::ScriptedPlayer;

namespace {

using namespace testsupport::firststage;
using testsupport::PlayerMoney;

BuildingBehaviour* Building(int id) {
    return GameManager::Building()->GetBuilding(id);
}
bool IsOpen(int id) {
    return UserDataManager::Building()->GetBuildingData(id)->IsOpen;
}
CarryModule* Carry() {
    return GameManager::Player()->CarryModule();
}
Counter* TheCounter() {
    return static_cast<CounterBuilding*>(Building(kCounter))->Counter();
}
int CounterPile(ITEM_TYPE type) {
    CrateStackBehaviour* pile = TheCounter()->GetStack(type);
    return pile ? pile->StackAmount() : 0;
}

class PlayE2E : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        ASSERT_TRUE(game.BootToFirstStage());
    }

    // Buys a building by standing on its pad until it has opened and its build
    // sequence has brought the pad back or finished.
    void Buy(int id) {
        BuildingBehaviour* b = Building(id);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->GetPurchaseArea()->GetObject()->ActiveInHierarchy()) << "no pad for " << id;
        ASSERT_TRUE(player.WalkTo(player.ZonePoint(b->GetPurchaseArea()->GetObject())));
        ASSERT_TRUE(player.WaitUntil(60 * 20, [id] { return IsOpen(id); }))
            << "building " << id << " never opened";
        // The build sequence locks the joystick; let it finish.
        ASSERT_TRUE(player.WaitUntil(60 * 20, [] { return !GameManager::Input()->IsLocked; }));
        player.WalkTo(player.Position() + engine::Vec3(0, 0, -3));
    }

    // Walks over ripe plants until `count` goods are carried.
    void HarvestTomatoes(int count) {
        auto* farm = static_cast<FarmBuilding*>(Building(kTomatoFarm));
        ASSERT_TRUE(player.WaitUntil(60 * 60, [farm] {
            return farm->Farm() && !farm->Farm()->Plants.empty() && farm->Farm()->Plants[0]->IsComplete();
        })) << "the field never ripened";
        for (const auto& plant : farm->Farm()->Plants) {
            if (Carry()->CountOf(ITEM_TYPE::TOMATO) >= count) break;
            player.WalkTo(player.ZonePoint(plant->GetObject()), 60 * 20, 0.2f);
            game.Step(10);
        }
        ASSERT_GE(Carry()->CountOf(ITEM_TYPE::TOMATO), count);
    }

    HeadlessGame game;
    ScriptedPlayer player{game};
};

} // namespace

TEST_F(PlayE2E, TheFirstFarmsPadTakesGrowingPaymentsAndTheFarmOpens) {
    ASSERT_EQ(PlayerMoney(), 200);
    BuildingBehaviour* farm = Building(kTomatoFarm);
    ASSERT_NE(farm, nullptr);
    PurchaseArea* pad = farm->GetPurchaseArea();
    const int price = pad->RemainAmount();
    ASSERT_GT(price, 0);
    // Walk in; the moment the farmer steps on the pad starts its clock.
    const engine::Vec3 onPad = player.ZonePoint(pad->GetObject());
    ASSERT_TRUE(game.RunUntil(60 * 30, [&] {
        player.SteerTowards(onPad, 0.3f);
        return pad->IsPurchasing();
    }));
    const double arrival = game.World().GetTime().time;
    player.ReleaseStick();

    // Every change of the balance until the price is paid: when, and how much.
    std::vector<std::pair<double, int>> payments;
    int last = PlayerMoney();
    ASSERT_TRUE(player.WaitUntil(60 * 10, [&] {
        if (PlayerMoney() != last) {
            payments.emplace_back(game.World().GetTime().time - arrival, last - PlayerMoney());
            last = PlayerMoney();
        }
        return IsOpen(kTomatoFarm);
    }));
    ASSERT_FALSE(payments.empty());
    EXPECT_NEAR(payments[0].first, 0.55, 0.03);
    int paid = 0;
    for (size_t i = 0; i < payments.size(); ++i) {
        const int expected = std::min<int>(static_cast<int>(i) + 1, price - paid);
        EXPECT_EQ(payments[i].second, expected) << "payment " << i;
        if (i > 0) {
            EXPECT_NEAR(payments[i].first - payments[i - 1].first, 0.05, 0.02) << "payment " << i;
        }
        paid += payments[i].second;
    }
    EXPECT_EQ(paid, price);
    EXPECT_EQ(PlayerMoney(), 200 - price);

    // The build sequence reveals the field and it starts to grow.
    ASSERT_TRUE(player.WaitUntil(60 * 20, [] { return !GameManager::Input()->IsLocked; }));
    auto* farmBuilding = static_cast<FarmBuilding*>(farm);
    ASSERT_NE(farmBuilding->Farm(), nullptr);
    EXPECT_TRUE(farmBuilding->Farm()->GetObject()->ActiveInHierarchy());
    EXPECT_FALSE(engine::Log::Contains("threw", engine::LogLevel::Error));
}

TEST_F(PlayE2E, HarvestSellAndCollectTheMoney) {
    Buy(kTomatoFarm);
    Buy(kCounter);
    HarvestTomatoes(4);
    const int carried = Carry()->CountOf(ITEM_TYPE::TOMATO);

    // Unloading at the counter puts the goods on its pile, one per interval.
    ASSERT_TRUE(player.WalkTo(player.ZonePoint(TheCounter()->GetObject())));
    ASSERT_TRUE(player.WaitUntil(60 * 10, [] { return Carry()->CarryingAmount() == 0; }));
    EXPECT_GT(CounterPile(ITEM_TYPE::TOMATO) + TheCounter()->MoneyStack()->Count(), 0);
    ASSERT_TRUE(player.WalkTo(player.Position() + engine::Vec3(0, 0, 3)));

    // Customers come, take the goods and pay onto the money stack.
    MoneyStack* stack = TheCounter()->MoneyStack();
    ASSERT_TRUE(player.WaitUntil(60 * 120, [&] { return stack->Count() >= carried; }))
        << "customers took " << stack->Count() << " of " << carried;
    EXPECT_EQ(CounterPile(ITEM_TYPE::TOMATO), 0);

    // Walking onto the stack flies the money to the farmer and credits it.
    const int before = PlayerMoney();
    ASSERT_TRUE(player.WalkTo(player.ZonePoint(stack->GetObject())));
    ASSERT_TRUE(player.WaitUntil(60 * 10, [&] { return PlayerMoney() > before; }));
    ASSERT_TRUE(player.WaitUntil(60 * 10, [&] { return stack->Count() == 0 && !stack->IsPicking(); }));
    EXPECT_GT(PlayerMoney(), before);
    EXPECT_FALSE(engine::Log::Contains("threw", engine::LogLevel::Error));
}

TEST(PlayE2ESave, FocusLossSavesTheWorldAndAReloadRestoresIt) {
    testsupport::TempDir dir;
    int carried = 0, pile = 0, money = 0, stackCount = 0;
    {
        HeadlessGame game(3, dir.Str());
        ScriptedPlayer player(game);
        ASSERT_TRUE(game.BootToFirstStage());
        // Build, harvest and unload with the autopilot until the world holds a
        // bit of everything: goods on the counter, money on its stack.
        ASSERT_TRUE(game.RunUntil(60 * 60 * 5, [&] {
            player.Autoplay();
            if (!IsOpen(kCounter)) return false;
            return CounterPile(ITEM_TYPE::TOMATO) > 0 && TheCounter()->MoneyStack()->Count() > 0;
        }));
        // Then fill the arms once more at the next harvest.
        auto* farm = static_cast<FarmBuilding*>(Building(kTomatoFarm));
        ASSERT_TRUE(game.RunUntil(60 * 60, [&] {
            if (Carry()->CarryingAmount() > 0) return true;
            for (const auto& plant : farm->Farm()->Plants)
                if (plant->IsComplete() && !plant->IsHarvested) {
                    player.SteerTowards(player.ZonePoint(plant->GetObject()), 0.2f);
                    return false;
                }
            player.ReleaseStick();
            return false;
        }));
        player.ReleaseStick();
        game.Step(30);
        carried = Carry()->CarryingAmount();
        pile = CounterPile(ITEM_TYPE::TOMATO);
        stackCount = TheCounter()->MoneyStack()->Count();
        money = PlayerMoney();
        ASSERT_GT(carried, 0);
        game.LoseFocus();
    }
    HeadlessGame again(8, dir.Str());
    again.Boot();
    ASSERT_TRUE(again.RunUntilScene("Farm_10000"));
    again.Step(5);
    EXPECT_TRUE(IsOpen(kTomatoFarm));
    EXPECT_TRUE(IsOpen(kCounter));
    EXPECT_EQ(PlayerMoney(), money);
    EXPECT_EQ(Carry()->CarryingAmount(), carried);
    EXPECT_EQ(CounterPile(ITEM_TYPE::TOMATO), pile);
    EXPECT_EQ(TheCounter()->MoneyStack()->Count(), stackCount);
}

TEST_F(PlayE2E, TheStarFlyInShowsStarsAndCreditsNothing) {
    auto stars = [] { return UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::STAR); };
    const int before = stars();
    GameManager::Player()->PlayClaimStar(3);
    int flying = 0;
    game.RunUntil(60 * 3, [&] {
        flying =
            std::max<int>(flying, static_cast<int>(game.World().FindObjectsOfType<MoneyBehaviour>().size()));
        return false;
    });
    EXPECT_GT(flying, 0);
    EXPECT_EQ(stars(), before);
}
