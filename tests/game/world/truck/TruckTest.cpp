// The truck trade on the real data: the truck stop's build sends a truck at
// once with orders drawn from the customers' demand; the farmer hands goods
// over in its zone, the receipt pays and the truck drives off; the next one
// comes an interval after it left; a level-up while one waits keeps it
// servable.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.hpp"
#include "game/system/EventManager.hpp"
#include "game/system/IEventListener.hpp"
#include "game/system/InputManager.hpp"
#include "game/system/SystemManager.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/truck/JeepBehaviour.hpp"
#include "game/world/sites/truck/JeepBuilding.hpp"
#include "game/world/sites/truck/TradeReceipt.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/FirstStage.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ScriptedPlayer.hpp"

using namespace game;
using testsupport::HeadlessGame;
using testsupport::ScriptedPlayer;

namespace {

using namespace testsupport::firststage;
using testsupport::GiveGoods;
using testsupport::PlayerMoney;

JeepBehaviour* Truck() {
    auto* stop = dynamic_cast<JeepBuilding*>(GameManager::Building()->GetBuilding(kTruckStop));
    return stop ? stop->JeepBehaviour() : nullptr;
}

// Records the TRADE messages.
class TradeLog : public IEventListener {
public:
    std::vector<bool> messages;
    bool IsEventListening() override { return true; }
    void OnEventNotify(EVENT_TYPE type, const EventMessage& msg) override {
        if (type == EVENT_TYPE::TRADE)
            if (auto on = MessageBool(msg)) messages.push_back(*on);
    }
};

class TruckTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        ASSERT_TRUE(game.BootToFirstStage());
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 100000);
        for (int id : {kTomatoFarm, kCounter, kCornFarm})
            Open(id);
        SystemManager::Event()->AddListener(&trades);
    }
    void TearDown() override {
        if (EventManager* bus = SystemManager::Event()) bus->RemoveListener(&trades);
    }
    void Open(int id) { ASSERT_TRUE(game.OpenBuilding(id)) << id; }
    // Carries what the orders still need, stands in the truck's zone until
    // it has taken it all, and takes the receipt's plain claim.
    void Serve(JeepBehaviour* truck) {
        for (const ItemRequirement& order : truck->Requirements())
            GiveGoods(order.RequireItemType, order.RemainAmount());
        const engine::Vec3 zone = player.ZonePoint(truck->GetObject());
        ASSERT_TRUE(game.RunUntil(60 * 30, [&] {
            player.SteerTowards(zone, 0.3f);
            player.ClaimPopups();
            return !truck->IsJeepWaiting();
        }));
        player.ReleaseStick();
    }

    HeadlessGame game;
    ScriptedPlayer player{game};
    TradeLog trades;
};

} // namespace

TEST_F(TruckTest, ATruckArrivesWithOrdersIsServedPaysAndDrivesAway) {
    JeepBehaviour* truck = Truck();
    ASSERT_NE(truck, nullptr);
    EXPECT_FALSE(truck->IsJeepWaiting());
    Open(kTruckStop);
    // The build sequence sent the first truck at once.
    ASSERT_TRUE(truck->IsJeepWaiting());
    EXPECT_EQ(trades.messages, std::vector<bool>{true});
    // Two to four draws of the open goods: one order per kind.
    const auto& orders = truck->Requirements();
    ASSERT_GE(orders.size(), 1u);
    ASSERT_LE(orders.size(), 4u);
    std::set<ITEM_TYPE> kinds;
    for (const ItemRequirement& order : orders) {
        kinds.insert(order.RequireItemType);
        EXPECT_TRUE(order.RequireItemType == ITEM_TYPE::TOMATO || order.RequireItemType == ITEM_TYPE::CORN);
        EXPECT_GT(order.RequireItemAmount, 0);
    }
    EXPECT_EQ(kinds.size(), orders.size());
    const int claim = ITradeReceipt::PlainClaim(orders);
    ASSERT_TRUE(game.RunUntil(60 * 5, [&] { return truck->IsServable(); }));

    // Goods of a kind nobody ordered stay with the farmer.
    GiveGoods(ITEM_TYPE::WHEAT, 2);
    // An empty purse, so that no pad on the way takes money.
    UserDataManager::Currency()->GetCurrency(CURRENCY_TYPE::MONEY)->SetAmount(0);
    const int before = PlayerMoney();
    Serve(truck);
    EXPECT_EQ(GameManager::Player()->CarryModule()->CountOf(ITEM_TYPE::WHEAT), 2);
    EXPECT_EQ(trades.messages, (std::vector<bool>{true, false}));
    // The claim's money flies to the farmer and is credited.
    ASSERT_TRUE(game.RunUntil(60 * 10, [&] { return PlayerMoney() == before + claim; }))
        << PlayerMoney() - before;
    // The driver walks back and the truck drives out of sight.
    ASSERT_TRUE(game.RunUntil(60 * 15, [&] { return !truck->JeepObject()->ActiveSelf(); }));

    // The next truck: the level's interval (75 s) after the last one left.
    game.Step(60 * 60);
    EXPECT_FALSE(truck->IsJeepWaiting());
    ASSERT_TRUE(game.RunUntil(60 * 20, [&] { return truck->IsJeepWaiting(); }));
}

TEST_F(TruckTest, ALevelUpWhileATruckWaitsKeepsItServableWithWhatItWasGiven) {
    Open(kTruckStop);
    JeepBehaviour* truck = Truck();
    ASSERT_TRUE(game.RunUntil(60 * 5, [&] { return truck->IsServable(); }));
    // Hand over one good, then level the stop up.
    const ItemRequirement first = truck->Requirements().front();
    GiveGoods(first.RequireItemType, 1);
    const engine::Vec3 zone = player.ZonePoint(truck->GetObject());
    ASSERT_TRUE(game.RunUntil(60 * 30, [&] {
        player.SteerTowards(zone, 0.3f);
        return truck->Requirements().front().AddItemAmount == 1;
    }));
    player.WalkTo(player.Position() + engine::Vec3(-5, 0, 0));
    const auto orders = truck->Requirements();
    Open(kTruckStop);
    EXPECT_EQ(UserDataManager::Building()->GetBuildingData(kTruckStop)->Level, 1);
    ASSERT_TRUE(truck->IsServable());
    ASSERT_EQ(truck->Requirements().size(), orders.size());
    EXPECT_EQ(truck->Requirements().front().AddItemAmount, 1);
    EXPECT_TRUE(truck->JeepObject()->ActiveSelf());
    // No second truck was sent meanwhile; this one finishes its trade.
    EXPECT_EQ(trades.messages, std::vector<bool>{true});
    Serve(truck);
    EXPECT_EQ(trades.messages, (std::vector<bool>{true, false}));
}

TEST_F(TruckTest, WithTwoOrdersTheTruckTakesOnlyWhatEachStillLacks) {
    Open(kTruckStop);
    JeepBehaviour* truck = Truck();
    ASSERT_TRUE(game.RunUntil(60 * 5, [&] { return truck->IsServable(); }));
    // More draws until both kinds are ordered.
    for (int draw = 0; draw < 20 && truck->Requirements().size() < 2; ++draw)
        truck->CreateRequirements();
    const auto& orders = truck->Requirements();
    ASSERT_EQ(orders.size(), 2u);
    // The farmer carries two more of each kind than is ordered: a filled
    // order takes no more while the other is still open.
    for (const ItemRequirement& order : orders)
        GiveGoods(order.RequireItemType, 2);
    UserDataManager::Currency()->GetCurrency(CURRENCY_TYPE::MONEY)->SetAmount(0);
    Serve(truck);
    CarryModule* carry = GameManager::Player()->CarryModule();
    for (const ItemRequirement& order : orders) {
        EXPECT_EQ(carry->CountOf(order.RequireItemType), 2) << static_cast<int>(order.RequireItemType);
        EXPECT_EQ(order.AddItemAmount, order.RequireItemAmount);
    }
}

namespace {
// Only tomatoes on sale: every draw of a truck's order is a tomato draw.
class TomatoOnlyTruckTest : public TruckTest {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        ASSERT_TRUE(game.BootToFirstStage());
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 100000);
        for (int id : {kTomatoFarm, kCounter})
            Open(id);
    }
    void TearDown() override {}
};
} // namespace

TEST_F(TomatoOnlyTruckTest, DrawsOfOneKindAddUpInOneOrder) {
    Open(kTruckStop);
    JeepBehaviour* truck = Truck();
    ASSERT_TRUE(truck->IsJeepWaiting());
    // Two to four draws of one to three tomatoes each, added up.
    ASSERT_EQ(truck->Requirements().size(), 1u);
    const ItemRequirement& order = truck->Requirements().front();
    EXPECT_EQ(order.RequireItemType, ITEM_TYPE::TOMATO);
    EXPECT_GE(order.RequireItemAmount, 2);
    EXPECT_LE(order.RequireItemAmount, 12);
}
