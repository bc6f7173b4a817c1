// The services on a small world of their own: the ad manager's rewarded
// requests and outcomes, the backend login with its retries and stored
// state, the consent rules and the notifications.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "game/services/AdManager.hpp"
#include "game/services/CurrentGdpr.hpp"
#include "game/services/Notification.hpp"
#include "game/services/NotificationSender.hpp"
#include "game/services/PFManager.hpp"
#include "game/services/PFPlayStream.hpp"
#include "platform/ads/AdsServices.hpp"
#include "platform/ads/SimulatedAds.hpp"
#include "platform/backend/BackendServices.hpp"
#include "platform/backend/LocalBackend.hpp"
#include "platform/notifications/NotificationCenter.hpp"
#include "support/Frames.hpp"
#include "support/TempDir.hpp"

using namespace game;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    // Some tests call this again inside their loops to get a fresh world for each case; the
    // temporary directory stays the same for the whole test. The new world is assigned first,
    // which destroys the old one, and is made current after that.
    void SetUp() override {
        engine::WorldOptions options;
        options.dataDir = FARMSTAND_DATA_DIR;
        options.saveDir = dir.Str();
        world = std::make_unique<engine::World>(std::move(options));
        world->MakeCurrent();
    }
    void Step(int frames = 1) { testsupport::Step(*world, frames); }
    platform::SimulatedAds& Ads() { return *platform::AdsServices::Of(*world).Simulated(); }
    platform::LocalBackend& Backend() { return *platform::BackendServices::Of(*world).Local(); }
    // The wait gives up after 120 frames and its result is not passed on, so the manager may come
    // back with no ad loaded; a test that needs one checks for it.
    AdManager* StartAds() {
        AdManager* ads = world->CreateObject("System")->AddComponent<AdManager>();
        ads->Initialize();
        testsupport::RunUntil(*world, 120, [ads] { return ads->IsInitialized() && ads->Reward()->HasAd(); });
        return ads;
    }

    // Declared before the world, so it is destroyed after it and the save directory outlives the
    // world that uses it.
    testsupport::TempDir dir;
    std::unique_ptr<engine::World> world;
};

} // namespace

TEST_F(ServicesTest, RewardedOutcomesRunTheirActionOnALaterFrame) {
    struct Case {
        platform::AdScript script;
        int completes, fails;
    } const cases[] = {{platform::AdScript::Watch, 1, 0},
                       {platform::AdScript::Skip, 0, 1},
                       {platform::AdScript::Fail, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.script));
        SetUp();
        AdManager* ads = StartAds();
        ASSERT_TRUE(ads->Reward()->HasAd());
        // The script is set once the ad has loaded, so it decides how the showing ends. A full
        // watch runs the first action, a skip the second, and a failed show neither.
        Ads().SetScript(c.script);
        int completes = 0, fails = 0;
        ads->ShowRewardedAD([&] { ++completes; }, [&] { ++fails; });
        EXPECT_EQ(completes + fails, 0); // never inside the call
        Step(60 * 7);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(fails, c.fails);
        // Whatever happened, the next ad loads.
        EXPECT_TRUE(testsupport::RunUntil(*world, 60, [ads] { return ads->Reward()->HasAd(); }));
    }
}

TEST_F(ServicesTest, RequestsBeforeTheServiceStartsOrWithNoAdLoadedAreDropped) {
    AdManager* ads = world->CreateObject("System")->AddComponent<AdManager>();
    int actions = 0;
    ads->ShowRewardedAD([&] { ++actions; }, [&] { ++actions; }); // not started: ignored
    EXPECT_EQ(Ads().Loads(), 0);

    Ads().SetScript(platform::AdScript::None); // nothing ever loads
    ads->Initialize();
    Step(3);
    ASSERT_TRUE(ads->IsInitialized());
    // Starting the service may already have asked for ads, so the count is taken here and the two
    // requests are measured against it.
    const int loads = Ads().Loads();
    ads->ShowRewardedAD([&] { ++actions; });
    ads->ShowRewardedAD([&] { ++actions; });
    EXPECT_EQ(Ads().Loads(), loads + 2); // each request starts a load
    Step(60);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(Ads().Shows(), 0);
}

TEST_F(ServicesTest, TheGameStandsStillUnderAnAdAndAnEarlyCloseGivesNoReward) {
    AdManager* ads = StartAds();
    // Three rather than the normal 1, so that the last check can tell a scale put back from one
    // reset to 1.
    engine::Time::SetTimeScale(3);
    bool rewarded = false, failed = false;
    ads->ShowRewardedAD([&] { rewarded = true; }, [&] { failed = true; });
    ASSERT_TRUE(Ads().Overlay().shown);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Step(60);
    Ads().Close(); // the overlay's close button, before the countdown ended
    Step(3);
    EXPECT_FALSE(rewarded);
    EXPECT_TRUE(failed);
    EXPECT_EQ(engine::Time::TimeScale(), 3.0f);
}

TEST_F(ServicesTest, ThreeFailedLoginsThenASuccessMakeFourRequestsAndStoreTheGuestState) {
    PFManager& pf = PFManager::Of(*world);
    Backend().FailNextLogins(3);
    pf.Initialize();
    EXPECT_FALSE(pf.IsLoggedIn());
    EXPECT_EQ(pf.BackendID(), "");
    // Waits of 1, 2 and 4 s between the tries: none comes sooner.
    Step(60 * 6);
    EXPECT_FALSE(pf.IsInitialize);
    // The tries fall at 0, 1 and 3 s, so three requests lie inside the six seconds. The fourth is
    // due at 7 s, which the wait of three more seconds below covers.
    EXPECT_EQ(Backend().LoginRequests(), 3);
    ASSERT_TRUE(testsupport::RunUntil(*world, 60 * 3, [&] { return pf.IsInitialize; }));
    EXPECT_EQ(Backend().LoginRequests(), 4);
    EXPECT_TRUE(pf.IsLoggedIn());
    EXPECT_EQ(pf.BackendID(), Backend().PlayerId());
    EXPECT_EQ(world->Service<engine::PreferenceStore>().GetInt(PFManager::BackendActive), 1);
    EXPECT_EQ(pf.State, Backend_State::GUEST);
}

TEST_F(ServicesTest, ALongOutageRetriesAtMostOnceAMinuteWithoutGrowingTheStack) {
    PFManager& pf = PFManager::Of(*world);
    Backend().SetFault(platform::BackendFault::Offline);
    pf.Initialize();
    Step(60 * 60 * 10); // ten minutes: 1+2+4+8+16+32 s, then every 60 s
    // Tries at 0, 1, 3, 7, 15, 31 and 63 s make seven; one every 60 s from 123 to 543 s makes
    // eight more. The next would come at 603 s, after the ten minutes.
    EXPECT_EQ(pf.LoginAttempts(), 15);
    EXPECT_LE(pf.RetryIn(), PFManager::MAX_RETRY_DELAY);
    Backend().SetFault(platform::BackendFault::Ok);
    // The outage ends somewhere inside a wait of at most a minute, so 61 seconds are enough for
    // the next try.
    EXPECT_TRUE(testsupport::RunUntil(*world, 60 * 61, [&] { return pf.IsInitialize; }));
}

TEST_F(ServicesTest, AStoredGuestStateLogsInWithoutStoringAndAnyOtherStateStartsAFirstLogin) {
    struct Case {
        int stored;
        Backend_State state;
    } const cases[] = {{1, Backend_State::GUEST},
                       {2, Backend_State::INITIAL},
                       {77, Backend_State::INITIAL},
                       {-5, Backend_State::INITIAL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetUp();
        auto& prefs = world->Service<engine::PreferenceStore>();
        // Stored before the manager is fetched and started, so that Initialize finds it. The state
        // is checked straight after, before the login has answered and a guest is stored for all
        // four cases.
        prefs.SetInt(PFManager::BackendActive, c.stored);
        PFManager& pf = PFManager::Of(*world);
        pf.Initialize();
        EXPECT_EQ(pf.State, c.state);
        ASSERT_TRUE(testsupport::RunUntil(*world, 10, [&] { return pf.IsInitialize; }));
        EXPECT_EQ(prefs.GetInt(PFManager::BackendActive), 1); // a guest from now on
    }
}

TEST_F(ServicesTest, ATelemetryEventCarriesTheDevicesUtcTimeMonthFirst) {
    PFManager& pf = PFManager::Of(*world);
    pf.Initialize();
    ASSERT_TRUE(testsupport::RunUntil(*world, 60, [&] { return pf.IsInitialize; }));
    // The cast is to a reference, so it throws if the world's clock is not a manual one.
    auto& clock = dynamic_cast<engine::ManualClock&>(world->Clock());
    // The fraction of a second must be cut off, not rounded: 1798761599.9 rounded up would already
    // read 01/01/2027 00:00:00.
    struct Case {
        double utc;
        const char* time;
    } const cases[] = {
        {1767225600.0, "01/01/2026 00:00:00"}, // the first second of a year
        {1798761599.9, "12/31/2026 23:59:59"}, // its last, a fraction short of the next
        {1709190309.0, "02/29/2024 07:05:09"}, // a leap day
    };
    PFPlayStream telemetry(*world);
    for (const Case& c : cases) {
        clock.Set(c.utc);
        telemetry.SendGuideClearEvent(4);
        testsupport::Step(*world, 2);
        const auto events = Backend().Events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().name, "guide_clear");
        EXPECT_EQ(events.back().body.at("index"), 4);
        EXPECT_EQ(events.back().body.at("time"), std::string(c.time));
    }
}

TEST(ConsentTest, AttributesConsentAndLegitimateInterest) {
    // Purposes are counted from 1, so 2 is the second character of "0101", a 1, while 3 is a 0.
    // Position 5 lies past the end and 0 before the start, and both count as not given.
    EXPECT_TRUE(CurrentGdpr::HasAttribute("0101", 2));
    EXPECT_FALSE(CurrentGdpr::HasAttribute("0101", 3));
    EXPECT_FALSE(CurrentGdpr::HasAttribute("0101", 5));
    EXPECT_FALSE(CurrentGdpr::HasAttribute("0101", 0));
    EXPECT_TRUE(CurrentGdpr::HasConsentFor({1, 3}, "1010", true));
    EXPECT_FALSE(CurrentGdpr::HasConsentFor({1, 3}, "1010", false));
    EXPECT_FALSE(CurrentGdpr::HasConsentFor({1, 2}, "1010", true));
    // Purpose 2 by interest, purpose 1 by consent.
    EXPECT_TRUE(CurrentGdpr::HasConsentOrLegitimateInterestFor({1, 2}, "10", "01", true, true));
    EXPECT_FALSE(CurrentGdpr::HasConsentOrLegitimateInterestFor({1, 2}, "10", "01", true, false));
    EXPECT_FALSE(CurrentGdpr::CanAdShow()); // nothing fills the strings
}

TEST_F(ServicesTest, NotificationsKeepTheirDelayFireTimeAndSendCount) {
    Notification n;
    n.NotificationID = 7;
    n.ID = "daily";
    n.LimitSendCount = 2;
    // 90061 = 86400 + 3600 + 60 + 1, one of each unit, so each part must come out as 1.
    n.SetFireDelay(90061);
    EXPECT_EQ(n.FireDelay_Day, 1);
    EXPECT_EQ(n.FireDelay_Hour, 1);
    EXPECT_EQ(n.FireDelay_Minute, 1);
    EXPECT_EQ(n.FireDelay_Seconds, 1);
    EXPECT_DOUBLE_EQ(n.GetFireTime(1000.0), 1000.0 + 90061);

    // A fixed-time one fires the next day at its time of day, asked late or early.
    Notification fixed;
    fixed.isFixedTime = true;
    fixed.FireDelay_Hour = 9;
    fixed.FireDelay_Minute = 30;
    // Asked at 23 or at 8 on 20 December, the answer is 9:30 on the 21st; at 8 the same day's 9:30
    // is still ahead but is not taken.
    for (int askedAt : {23, 8}) {
        std::tm local{};
        // tm counts years from 1900 and months from 0, so this is 20 December 2026, and -1 leaves
        // mktime to work out daylight saving.
        local.tm_year = 126, local.tm_mon = 11, local.tm_mday = 20, local.tm_hour = askedAt,
        local.tm_isdst = -1;
        const auto fire =
            static_cast<std::time_t>(fixed.GetFireTime(static_cast<double>(std::mktime(&local))));
        std::tm when{};
        localtime_r(&fire, &when);
        EXPECT_EQ(when.tm_mday, 21) << askedAt;
        EXPECT_EQ(when.tm_hour, 9) << askedAt;
        EXPECT_EQ(when.tm_min, 30) << askedAt;
    }

    NotificationSender_Android sender;
    // An hour's delay keeps the notification pending until the cancel. The two sends reach the
    // limit of 2. The cancel lowers the stored count from 2 to 1, while the centre's record keeps
    // its two sends and is marked cancelled.
    n.SetFireDelay(3600);
    sender.TryFireNotification(*world, n);
    sender.TryFireNotification(*world, n);
    EXPECT_FALSE(n.CanSendNotification(*world));
    sender.TryCancelAppPauseNotification(*world, n); // still scheduled: one send back off
    EXPECT_EQ(world->Service<engine::PreferenceStore>().GetInt("notification_7"), 1);
    const auto& record = platform::NotificationCenter::Of(*world).Records().at(7);
    EXPECT_EQ(record.sendCount, 2);
    EXPECT_EQ(record.channel, "daily");
    EXPECT_TRUE(record.cancelled);
}
