// The services on the real data: rewarded ads through an item pickup, the
// interstitial timer, the backend login under faults, the cloud copy and the
// telemetry log.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/storage/SaveStore.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/services/AdManager.hpp"
#include "game/services/IInterstitialNotice.hpp"
#include "game/services/PFManager.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/UserBuff.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/play/adpickup/ADItemBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/farm/FarmBuilding.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "platform/DebugConsole.hpp"
#include "platform/ads/AdsServices.hpp"
#include "platform/ads/SimulatedAds.hpp"
#include "platform/backend/BackendServices.hpp"
#include "platform/backend/LocalBackend.hpp"
#include "support/HeadlessGame.hpp"
#include "support/TempDir.hpp"

using namespace game;
using testsupport::HeadlessGame;

namespace {

constexpr int kTomatoFarm = 10002;

// Local() is dereferenced unchecked, so these helpers need a game that runs on the local backend.
// The backend is looked up through the game's own world, which is why each helper takes the game.
platform::LocalBackend& Backend(HeadlessGame& g) {
    return *platform::BackendServices::Of(g.World()).Local();
}
platform::SimulatedAds& Ads(HeadlessGame& g) {
    return *platform::AdsServices::Of(g.World()).Simulated();
}
int Money() {
    return static_cast<int>(UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY));
}
// Counts exact name matches over the whole event list. The total is never reset, so a test that
// expects nothing new compares with the earlier count instead of with 0.
int EventsNamed(HeadlessGame& g, const std::string& name) {
    int n = 0;
    for (const auto& e : Backend(g).Events())
        n += e.name == name;
    return n;
}

// It returns void because the ASSERT macros can only leave a void function. The log is cleared
// before the boot, so captured lines belong to this game.
void StartGame(HeadlessGame& g) {
    engine::Log::ClearCaptured();
    ASSERT_TRUE(g.BootToFirstStage());
    // The ads service starts with the boot and has its first ads loaded soon after.
    ASSERT_TRUE(g.RunUntil(120, [] {
        AdManager* ads = SystemManager::AD();
        // The null check has to come first, as the manager may not exist yet on early polls. Only
        // the rewarded ad is waited for; a test of interstitials waits for its own.
        return ads && ads->IsInitialized() && ads->Reward()->HasAd();
    }));
}

// Returns null when the farm, its pickup object or the component is missing, so callers assert on
// the result first. The static_cast checks nothing: building 10002 has to be a FarmBuilding.
ADItemBehaviour* TomatoPickup() {
    auto* farm = static_cast<FarmBuilding*>(GameManager::Building()->GetBuilding(kTomatoFarm));
    engine::Object* pickup = farm ? farm->ADItem() : nullptr;
    return pickup ? pickup->GetComponent<ADItemBehaviour>() : nullptr;
}

// Counts the interstitial notices the ad manager opens (the notice is the popup's to show).
struct NoticeLog : IInterstitialNotice {
    int opened = 0;
    void Open() override { ++opened; }
};

} // namespace

TEST(ServicesE2E, AnItemPickupsAdWatchedToTheEndGrantsItsGoodsAndSkippedOrFailedGrantsNothing) {
    struct Case {
        platform::AdScript script;
        bool rewarded;
    } const cases[] = {{platform::AdScript::Watch, true},
                       {platform::AdScript::Skip, false},
                       {platform::AdScript::Fail, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.script));
        // A new game for each script, so events, carried goods and loaded ads of one case can't
        // count in the next.
        HeadlessGame game;
        StartGame(game);
        ASSERT_TRUE(platform::DebugConsole::Of(game.World()).Run("BuildALL")); // the tomato farm opens
        game.Step(2);
        ADItemBehaviour* pickup = TomatoPickup();
        ASSERT_NE(pickup, nullptr);
        pickup->SpawnADItem(5);
        game.Step();
        ASSERT_TRUE(pickup->IsShown());
        CarryModule* carry = GameManager::Player()->CarryModule();
        // The load before the ad is the baseline; the checks below are relative to it, so they
        // hold whatever the player already carries.
        const int carried = carry->CarryingAmount();

        // Set before the click, because the script decides how the ad opened by that click turns
        // out.
        Ads(game).SetScript(c.script);
        pickup->OnClickAD();
        if (c.script != platform::AdScript::Fail) {
            EXPECT_TRUE(Ads(game).Overlay().shown);
            EXPECT_EQ(engine::Time::TimeScale(), 0.0f); // the game stands still under the ad
        }
        // 480 frames, or 8 s. The time scale is 0 while the ad shows, so the ad has to reach its
        // end without game time moving, and then set the scale back to 1.
        game.Step(60 * 8);
        EXPECT_FALSE(Ads(game).Overlay().shown);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        if (c.rewarded) {
            EXPECT_EQ(carry->CarryingAmount(), carried + 5); // beyond its capacity if need be
            EXPECT_FALSE(pickup->IsShown());
            const auto events = Backend(game).Events();
            // Fatal on purpose: back() on an empty list is undefined. The checks after it also
            // need the reward to be the newest event sent.
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.back().name, "ad_rewarded");
            EXPECT_EQ(events.back().body.at("adType"), "ITEM_TOMATO");
            EXPECT_TRUE(events.back().body.contains("time"));
            EXPECT_EQ(events.back().body.at("platform"), "Linux");
        } else {
            EXPECT_EQ(carry->CarryingAmount(), carried);
            // An ad without a reward leaves the pickup in place, so the player can press it again.
            EXPECT_TRUE(pickup->IsShown());
            EXPECT_EQ(EventsNamed(game, "ad_rewarded"), 0);
        }
        // Another ad has loaded for the next press.
        EXPECT_TRUE(game.RunUntil(120, [] { return SystemManager::AD()->Reward()->HasAd(); }));
    }
}

TEST(ServicesE2E, ARewardThatArrivesAfterItsPickupIsGoneTouchesNothing) {
    HeadlessGame game;
    StartGame(game);
    platform::DebugConsole::Of(game.World()).Run("BuildALL");
    game.Step(2);
    ADItemBehaviour* pickup = TomatoPickup();
    ASSERT_NE(pickup, nullptr);
    pickup->SpawnADItem(3);
    game.Step();
    pickup->OnClickAD();
    // From here the pickup pointer must not be used, so the checks below go through the world and
    // the backend only.
    game.World().Destroy(pickup->GetObject()); // the stage is left while the ad runs
    game.Step(60 * 8);
    EXPECT_EQ(game.World().FaultCount(), 0u);
    EXPECT_EQ(EventsNamed(game, "ad_rewarded"), 0);
}

TEST(ServicesE2E, TheInterstitialNoticeOpensEvery300SecondsOnceAdsAreActiveAndNeverWithAdRemove) {
    HeadlessGame game;
    StartGame(game);
    NoticeLog notices;
    // The world is given the address of a local object, so the registration is taken back at the
    // end of the test, before the log goes out of scope.
    SetUpward<IInterstitialNotice>(game.World(), &notices);
    engine::Time::SetTimeScale(20); // 300 s of game time in 15 s
    // 16 s at scale 20 are 320 s of game time, enough for one notice if the timer were already
    // running.
    game.Step(60 * 16);
    EXPECT_EQ(notices.opened, 0); // ads are not active before building 10001 is open

    platform::DebugConsole::Of(game.World()).Run("BuildALL");
    ASSERT_TRUE(GameManager::IsADActive());
    // 31 s at scale 20 are 620 s: notices fall at 300 s and 600 s, and the third would need 900 s.
    game.Step(60 * 31);
    EXPECT_EQ(notices.opened, 2);

    UserDataManager::Buff()->SetInfiniteBuff(BUFF_TYPE::AD_REMOVE);
    // The same 620 s again, which would bring at least two more notices without the buff.
    game.Step(60 * 31);
    EXPECT_EQ(notices.opened, 2);
    SetUpward<IInterstitialNotice>(game.World(), nullptr);
}

TEST(ServicesE2E, AnInterstitialStartIsSentOnlyWhenOneReallyOpens) {
    HeadlessGame game;
    StartGame(game);
    // Waited for before each show, so that a missing start event comes from the script or the buff
    // and not from an ad that had yet to load.
    auto ready = [&] {
        return game.RunUntil(120, [] { return SystemManager::AD()->Interstitial()->HasAd(); });
    };
    ASSERT_TRUE(ready());
    Ads(game).SetScript(platform::AdScript::Fail);
    SystemManager::AD()->ShowInterstitial();
    game.Step(30);
    EXPECT_EQ(EventsNamed(game, "ad_interstitial_start"), 0);

    Ads(game).SetScript(platform::AdScript::Watch);
    ASSERT_TRUE(ready());
    SystemManager::AD()->ShowInterstitial();
    game.Step(60 * 7);
    EXPECT_EQ(EventsNamed(game, "ad_interstitial_start"), 1);
    EXPECT_EQ(EventsNamed(game, "ad_interstitial_end"), 1);

    // The ad is loaded before the buff is set. The start count then stays at 1, the one from the
    // watched ad above.
    ASSERT_TRUE(ready());
    UserDataManager::Buff()->SetInfiniteBuff(BUFF_TYPE::AD_REMOVE);
    SystemManager::AD()->ShowInterstitial();
    game.Step(60 * 7);
    EXPECT_EQ(EventsNamed(game, "ad_interstitial_start"), 1);
}

TEST(ServicesE2E, AnOfflineBackendKeepsTheBootWaitingWithGrowingRetriesUntilItIsBack) {
    HeadlessGame game;
    engine::Log::ClearCaptured();
    game.Boot();
    // Set before the 20 s are stepped, so the very first login attempt fails too and attempts and
    // failures both come to 5.
    Backend(game).SetFault(platform::BackendFault::Offline);
    game.Step(60 * 20);
    PFManager& pf = PFManager::Of(game.World());
    EXPECT_FALSE(pf.IsInitialize);
    EXPECT_NE(game.World().ActiveSceneName(), "GameInit");
    // Tries at 0, 1, 3, 7 and 15 s: the pause doubles.
    EXPECT_EQ(pf.LoginAttempts(), 5);
    // After the try at 15 s the pause is 16 s, so the next one is due at 31 s, about 11 s from
    // here.
    EXPECT_GT(pf.RetryIn(), 0.0f);
    int failures = 0;
    for (const auto& e : engine::Log::Captured())
        failures += e.text.find("guest login failed") != std::string::npos;
    EXPECT_EQ(failures, 5); // each failure logged once

    Backend(game).SetFault(platform::BackendFault::Ok);
    // The 30 s limit has to outlast the pause still running. One more try is then enough, which
    // makes 6 attempts.
    ASSERT_TRUE(game.RunUntilScene("Farm_10000", 60 * 30));
    EXPECT_TRUE(pf.IsInitialize);
    EXPECT_EQ(pf.LoginAttempts(), 6);
}

TEST(ServicesE2E, CloudCopiesAreWrittenFromTheOptionsReadOnAFreshDeviceAndNeverOverwrittenUnread) {
    testsupport::TempDir dir;
    std::string player;
    int money = 0;
    {
        HeadlessGame game(1, dir.Str());
        StartGame(game);
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 777);
        money = Money();
        player = Backend(game).PlayerId();
        // The options popup's cloud save (a read of the cloud copy comes first).
        ASSERT_TRUE(engine::ClickPath(game.World(), "UIMain/Top/BtnOption"));
        // The popup gets a frame to open before its button is clicked by path.
        game.Step();
        ASSERT_TRUE(
            engine::ClickPath(game.World(), "SystemManager/UI/Popups/UIPopup_Option/Panel/CloudSave"));
        game.Step(5);
        const auto copy = Backend(game).CloudCopy(player);
        ASSERT_TRUE(copy.count("UserData"));
        ASSERT_TRUE(copy.count("LastSaveTime"));
        EXPECT_NE(copy.at("UserData").value.find(std::to_string(money)), std::string::npos);
        // The game is shut down before the next block opens the same save database.
        game.Host().Shutdown();
    }
    {
        // The player's save is gone from the device; the device and its account stay.
        engine::SaveStore store(dir.Str() + "/" + std::string(engine::SaveStore::kDatabaseName));
        // Only the default save file is deleted, not the folder, so the next boot finds the same
        // player id but no local save.
        store.DeleteFile(engine::SaveStore::kDefaultFile);
    }
    {
        HeadlessGame game(1, dir.Str());
        StartGame(game);
        EXPECT_EQ(Backend(game).PlayerId(), player);
        EXPECT_EQ(Money(), money); // the cloud copy was loaded
        game.Host().Shutdown();
    }
    {
        // A local save now: the boot reads no cloud copy, so the first cloud
        // save must read it first; offline, it overwrites nothing.
        HeadlessGame game(1, dir.Str());
        StartGame(game);
        // One more coin makes the local save differ from the cloud copy, so an overwrite would
        // show up as money + 1 in the copy.
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 1);
        const int writes = Backend(game).CloudWrites();
        // Set only after the start, since a boot waits for its login and would not finish offline.
        Backend(game).SetFault(platform::BackendFault::Offline);
        UserDataManager::Instance()->SaveCloud();
        game.Step(5);
        EXPECT_EQ(Backend(game).CloudWrites(), writes);
        // The copy is read straight from the local backend object, which still answers while the
        // offline fault is set.
        const std::string copy = Backend(game).CloudCopy(player).at("UserData").value;
        EXPECT_NE(copy.find(std::to_string(money)), std::string::npos);
        EXPECT_EQ(copy.find(std::to_string(money + 1)), std::string::npos);
    }
}
