// The ad pickups on the real first stage: the money pickup shown on a
// shortage, the buff cycle and its pickups, each taken through a watched ad.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "game/services/AdManager.hpp"
#include "game/system/SystemManager.hpp"
#include "game/userdata/UserBuff.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/play/adpickup/ADItemManager.hpp"
#include "game/world/play/adpickup/ADItemSpawner.hpp"
#include "game/world/play/adpickup/ADMoneyBehaviour.hpp"
#include "game/world/play/adpickup/BuffItemBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/stage/manager/GameConfig.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "platform/DebugConsole.hpp"
#include "support/HeadlessGame.hpp"

using namespace game;
using testsupport::HeadlessGame;

namespace {

int64_t Money() {
    return UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY);
}

// Runs against the booted game rather than a hand-built world, so the pickups, spawners and config
// values come from the stage itself.
class ADPickupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        game.Boot();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // rely on the scene, the player and the ad service being there.
        ASSERT_TRUE(game.RunUntilScene("Farm_10000"));
        // Waits for the player and for a loaded reward ad, since the tests click ads at once. The
        // null checks come first because the predicate also runs while these objects do not exist
        // yet.
        ASSERT_TRUE(game.RunUntil(120, [] {
            AdManager* ads = SystemManager::AD();
            return GameManager::Player() && ads && ads->IsInitialized() && ads->Reward()->HasAd();
        }));
        // Fetched only after the wait, when the stage is up.
        manager = GameManager::ADItem();
    }
    void ActivateAds() {
        // No interstitial pauses the game while these tests run time fast.
        UserDataManager::Buff()->SetInfiniteBuff(BUFF_TYPE::AD_REMOVE);
        // Builds everything through the debug console, which opens the gate that keeps ads off
        // early in the first stage. The assertion below confirms the gate before a test depends on
        // it.
        platform::DebugConsole::Of(game.World()).Run("BuildALL");
        game.Step(2);
        ASSERT_TRUE(GameManager::IsADActive());
    }
    HeadlessGame game;
    ADItemManager* manager = nullptr;
};

} // namespace

TEST(ADMoneyAmount, TheValueIsRoundedUpToAMultipleOfTen) {
    struct Case {
        // 613.5 goes up to 620, while 620 is already a multiple and stays. Zero and negative
        // values give 0, not 10. A value beyond the int range is capped at 2147483640, the largest
        // multiple of ten that fits below 2147483647.
        float value;
        int amount;
    } const cases[] = {{613.5f, 620}, {620, 620}, {1, 10}, {0, 0}, {-5, 0}, {1e12f, 2147483640}};
    for (const Case& c : cases)
        EXPECT_EQ(ADMoneyBehaviour::RoundAmount(c.value), c.amount) << c.value;
}

TEST_F(ADPickupTest, TheStageRegistersItsMoneyPickupsAndSpawnersHidden) {
    EXPECT_EQ(manager->MoneyCount(), 2u);
    EXPECT_EQ(manager->SpawnerCount(), 3u);
    // The true argument makes the search include hidden objects. Without it the loop could find
    // nothing and pass without checking anything.
    for (auto* money : game.World().FindObjectsOfType<ADMoneyBehaviour>(true))
        EXPECT_FALSE(money->IsShown());
}

TEST_F(ADPickupTest, AShortageShowsTheNearestMoneyPickupOnlyOnceAdsAreActive) {
    // The same call is made before and after ads become active, so the gate is the only difference
    // between the two results.
    manager->SpawnMoneyItem(100);
    EXPECT_FALSE(manager->MoneySpawned()); // the first stage before building 10001
    ActivateAds();
    manager->SpawnMoneyItem(100);
    ASSERT_TRUE(manager->MoneySpawned());
    ADMoneyBehaviour* shown = manager->ShownMoney();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsShown());
    EXPECT_EQ(shown->GetObject()->Name(), "ADMoney_1"); // the farmer starts at (0, 0, -4)
    // The amount follows from the config factor and the current income value, rounded up to ten.
    // The 100 passed to SpawnMoneyItem does not enter into it.
    EXPECT_EQ(shown->Amount(),
              ADMoneyBehaviour::RoundAmount(GameManager::Config().AD_MONEY_ITEM_VALUE *
                                            static_cast<float>(GameManager::GetGoldValue())));
    int visible = 0;
    for (auto* money : game.World().FindObjectsOfType<ADMoneyBehaviour>(true))
        visible += money->IsShown();
    // Two pickups are registered, so a sum of 1 shows that the other one stayed hidden.
    EXPECT_EQ(visible, 1);

    // Nobody takes it: 300 s later it is gone.
    engine::Time::SetTimeScale(20);
    // 960 frames are 16 s of real frames, and at 20 times the speed that is 320 s of game time,
    // just past the 300 s limit.
    game.Step(60 * 16);
    EXPECT_FALSE(manager->MoneySpawned());
    EXPECT_FALSE(shown->IsShown());
}

TEST_F(ADPickupTest, AWatchedMoneyAdCreditsTheWholeAmountOnceAfterTheLastElement) {
    ActivateAds();
    manager->SpawnMoneyItem(100);
    ADMoneyBehaviour* shown = manager->ShownMoney();
    ASSERT_NE(shown, nullptr);
    const int amount = shown->Amount();
    // With an amount of zero the balance would never change and the checks below would prove
    // nothing.
    ASSERT_GT(amount, 0);
    const int64_t before = Money();
    // Taken by value on purpose: this is the snapshot from before the ad. A reference, as used
    // further down, would follow the ledger and make every difference zero.
    const game::MoneyLedger booked = UserDataManager::Currency()->Ledger();
    shown->OnClickAD();
    // The ad runs 5 s; the ten elements fly in; the credit follows half a second after.
    std::vector<int64_t> seen;
    // Nine seconds cover the ad, the flight and the delayed credit. A balance is added only when
    // it differs from the last one, so seen lists the distinct stages: first the old balance, then
    // each change. Two entries therefore mean a single credit, not ten partial ones.
    for (int i = 0; i < 60 * 9; ++i) {
        game.Step();
        if (seen.empty() || seen.back() != Money()) seen.push_back(Money());
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], before + amount);
    // Booked as a reward, so that the money can be accounted for.
    const game::MoneyLedger& ledger = UserDataManager::Currency()->Ledger();
    EXPECT_EQ(ledger.Of(MoneyFlow::Reward) - booked.Of(MoneyFlow::Reward), amount);
    EXPECT_EQ(ledger.Of(MoneyFlow::Other), booked.Of(MoneyFlow::Other));
    EXPECT_FALSE(shown->IsShown());
    EXPECT_FALSE(manager->MoneySpawned());
}

TEST_F(ADPickupTest, TheBuffCycleWaitsForAdsThenSpawnsAndATakenBuffSetsTheNextCycle) {
    const float spawnTime = static_cast<float>(GameManager::Config().AD_BUFF_ITEM_SPAWN_TIME);
    engine::Time::SetTimeScale(20);
    game.Step(60 * 10); // 200 s: the first cycle came, with nothing to show before ads
    // A timer at or below the retry time shows that the failed cycle chose the short wait and not
    // the full spawn interval.
    EXPECT_LE(manager->BuffItemTimer(), ADItemManager::RETRY_TIME);
    EXPECT_TRUE(game.World().FindObjectsOfType<BuffItemBehaviour>().empty());

    // Both buffs on: whatever the draw, nothing spawns and the cycle comes again in 10 s.
    ActivateAds();
    UserDataManager::Buff()->SetInfiniteBuff(BUFF_TYPE::MOVE_SPEED);
    UserDataManager::Buff()->SetInfiniteBuff(BUFF_TYPE::POWER_UP);
    game.Step(60);
    EXPECT_LE(manager->BuffItemTimer(), ADItemManager::RETRY_TIME);
    EXPECT_TRUE(game.World().FindObjectsOfType<BuffItemBehaviour>().empty());

    // GetBuff returns a reference, so this edits the live record. Both marks have to go, the
    // active flag and the infinite one, before a draw can produce a pickup again.
    for (BUFF_TYPE type : {BUFF_TYPE::MOVE_SPEED, BUFF_TYPE::POWER_UP}) {
        Buff& buff = UserDataManager::Buff()->GetBuff(type);
        buff.IsActive = false;
        buff.Infinite = 0;
    }
    ASSERT_TRUE(game.RunUntil(
        60, [] { return !engine::World::Current().FindObjectsOfType<BuffItemBehaviour>().empty(); }));
    // A successful spawn sets the timer back to the full interval. The margin of 10 allows for
    // time passing afterwards, as each frame is a third of a second at this speed.
    EXPECT_GT(manager->BuffItemTimer(), spawnTime - 10);
    game.Step(2);
    BuffItemBehaviour* pickup = game.World().FindObjectsOfType<BuffItemBehaviour>().front();
    EXPECT_EQ(pickup->Duration(), GameManager::Config().AD_BUFF_ITEM_DURATION);

    // Back to normal speed, so that 360 frames mean 6 s: enough for the 5 s ad, with little time
    // left to run off the timer. At 20 times the speed they would be 120 s.
    engine::Time::SetTimeScale(1);
    pickup->OnClickAD();
    game.Step(60 * 6);
    EXPECT_TRUE(UserDataManager::Buff()->GetBuff(pickup->BuffType()).IsActive);
    EXPECT_FALSE(pickup->IsShown());
    // Taking the buff sets the next cycle to the buff's own duration, not to the usual spawn time.
    // The tolerance covers the moment between the end of the ad and this check.
    EXPECT_NEAR(manager->BuffItemTimer(), static_cast<float>(pickup->Duration()), 1.0f);
}

TEST_F(ADPickupTest, EachBuffPickupGrantsItsOwnBuff) {
    ActivateAds();
    std::vector<ADItemSpawner*> spawners = game.World().FindObjectsOfType<ADItemSpawner>();
    ASSERT_FALSE(spawners.empty());
    ADItemSpawner* spawner = spawners.front();
    // With one buff held the spawner makes only the other one's pickup.
    struct Case {
        BUFF_TYPE held;
        BUFF_TYPE granted;
    } const cases[] = {{BUFF_TYPE::MOVE_SPEED, BUFF_TYPE::POWER_UP},
                       {BUFF_TYPE::POWER_UP, BUFF_TYPE::MOVE_SPEED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.granted));
        // Both records start afresh for each case, because the previous one left one buff infinite
        // and the other active.
        for (BUFF_TYPE type : {BUFF_TYPE::MOVE_SPEED, BUFF_TYPE::POWER_UP})
            UserDataManager::Buff()->GetBuff(type) = Buff{type};
        UserDataManager::Buff()->SetInfiniteBuff(c.held);
        bool spawned = false;
        // A draw may land on the buff that is already held and spawn nothing, so the attempt is
        // repeated up to 64 times and stops at the first success.
        for (int draw = 0; draw < 64 && !spawned; ++draw)
            spawned = spawner->TrySpawnADItem();
        ASSERT_TRUE(spawned);
        game.Step(2);
        auto* pickup = spawner->BuffItem()->GetComponent<BuffItemBehaviour>();
        ASSERT_NE(pickup, nullptr);
        EXPECT_EQ(pickup->BuffType(), c.granted);
        pickup->OnClickAD();
        game.Step(60 * 6);
        EXPECT_FALSE(pickup->IsShown());
        EXPECT_TRUE(UserDataManager::Buff()->GetBuff(c.granted).IsActive);
        // The same spawner serves the second case, so its used pickup is removed and a frame is
        // run before the next draw.
        spawner->Despawn();
        game.Step();
    }
}
