// The scripted player's own play on the first stage: it gets back to money
// laid under it on a stack it cannot leave on the usual side, and once the
// guide line is over it spends on the upgrade office.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/physics/Collider.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/userdata/UserUpgrade.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/counter/Counter.hpp"
#include "game/world/sites/counter/CounterBuilding.hpp"
#include "game/world/sites/stack/MoneyStack.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/FirstStage.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ScriptedPlayer.hpp"

using namespace game;
using testsupport::HeadlessGame;
using testsupport::PlayerMoney;
using testsupport::ScriptedPlayer;
using namespace testsupport::firststage;

namespace {

constexpr int kUpgradeOffice = 10001;

class AutoplayE2E : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        ASSERT_TRUE(game.BootToFirstStage());
        ASSERT_TRUE(game.OpenBuilding(kTomatoFarm));
        ASSERT_TRUE(game.OpenBuilding(kCounter));
    }
    MoneyStack* Stack() {
        auto* counter = static_cast<CounterBuilding*>(GameManager::Building()->GetBuilding(kCounter));
        return counter->Counter()->MoneyStack();
    }
    bool LaidOut(MoneyStack* stack) {
        return game.RunUntil(60 * 5, [stack] { return !stack->IsSpawning() && stack->QueuedCount() == 0; });
    }

    HeadlessGame game;
    ScriptedPlayer player{game};
};

} // namespace

TEST_F(AutoplayE2E, MoneyLaidUnderTheFarmerIsCollectedWhereTheGroundEndsBehindTheStack) {
    MoneyStack* stack = Stack();
    auto& nav = game.World().Service<engine::NavMesh>();
    ASSERT_TRUE(nav.HasMesh());
    // Move the stack to the southern edge of the walkable ground, half of it
    // hanging over: stepping out southwards ends inside its zone.
    const auto edge = nav.ClosestPoint(player.Position() + engine::Vec3(0, 0, -500));
    ASSERT_TRUE(edge);
    stack->GetTransform().SetPosition(engine::Vec3(edge->x, 0, edge->z + 0.5f));
    game.Step();

    stack->AddMoneyStack(5, 10);
    ASSERT_TRUE(LaidOut(stack));
    // The farmer walks on and the pick-up starts; what customers pay during
    // it is laid out under him once it ends.
    const engine::Vec3 onStack = player.ZonePoint(stack->GetObject());
    bool paid = false, there = false;
    ASSERT_TRUE(game.RunUntil(60 * 60, [&] {
        there = player.SteerTowards(onStack, 0.3f);
        if (stack->IsPicking() && !paid) {
            stack->AddMoneyStack(7, 3);
            paid = true;
        }
        return paid && there && !stack->IsPicking();
    }));
    ASSERT_TRUE(LaidOut(stack));
    ASSERT_EQ(stack->Count(), 3);
    ASSERT_TRUE(stack->IsPlayerEnter());
    game.Step(60);
    const int before = PlayerMoney();

    const bool collected = game.RunUntil(60 * 60, [&] {
        player.Autoplay();
        return PlayerMoney() >= before + 21;
    });
    EXPECT_TRUE(collected) << "the farmer is at (" << player.Position().x << ", " << player.Position().z
                           << "), " << player.Activity();
    EXPECT_EQ(PlayerMoney(), before + 21);
    EXPECT_EQ(stack->Count(), 0);
}

TEST_F(AutoplayE2E, OnceTheGuideLineIsOverTheMoneyGoesToUpgrades) {
    ASSERT_TRUE(game.OpenBuilding(kUpgradeOffice));
    UserDataManager::Guide()->IsGuideOver = true;
    // Enough for the cheapest upgrade and for no pad still to pay.
    Upgrade* strength = UserDataManager::Upgrade()->GetUpgrade(1001);
    ASSERT_NE(strength, nullptr);
    const int cost = strength->GetCost();
    UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, cost - PlayerMoney());

    const bool bought = game.RunUntil(60 * 60, [&] {
        player.Autoplay();
        return strength->Level == 1;
    });
    EXPECT_TRUE(bought) << player.Activity();
    EXPECT_EQ(PlayerMoney(), 0);
}
