// The game clock: minute steps of the clock, the one-second subscribers, the
// day-over check, the remaining times, and the focus handling.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/system/DateTime.hpp"
#include "game/system/GameClock.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/stage/clock/TimeManager.hpp"
#include "support/world/WorldCoreFixture.hpp"

using namespace game;

namespace {

// Runs the game clock on a hand-set device clock and checks when it reads the time, calls its
// subscribers and saves. ClockWorld builds the world at a chosen moment, LoadGame adds player data
// with a chosen last session, and RunSeconds moves time on in frames of this length. The clock
// component does not tick until SetActivate, so tests subscribe before or after that call
// depending on which calls they want to count. The last session date in the player data is what
// the day-over check works from.
constexpr float kFrame = 1.0f / 60;

// A world on a manual clock with a switched-on game clock.
struct ClockWorld {
    // The world is made current before the component is added. Static calls such as
    // GameClock::DeviceUnixSeconds take no world argument, yet must read this world's clock.
    explicit ClockWorld(const DateTime& start) {
        engine::WorldOptions options;
        options.clock = std::make_unique<engine::ManualClock>(start.UnixSeconds());
        world = std::make_unique<engine::World>(std::move(options));
        world->MakeCurrent();
        clock = world->CreateObject("System")->AddComponent<TimeManager>();
    }
    // A loaded new game whose last session was at `lastSession`.
    void LoadGame(const DateTime& lastSession) {
        userData = world->CreateObject("UserDataManager")->AddComponent<UserDataManager>();
        userData->SetUserDataContainer("");
        // Set after the container has been put in place, so that the loading cannot overwrite the
        // date.
        userData->Container()->LastSessionDate = static_cast<int64_t>(lastSession.UnixSeconds());
    }
    // Tells just that the key exists, not when it was written, so a test has to see false before
    // the event it checks.
    bool Saved() { return world->Service<engine::SaveStore>().HasKey(UserDataManager::USER_DATA_KEY); }
    // Runs whole seconds of real time in 60 frames each.
    void RunSeconds(int seconds) {
        for (int i = 0; i < seconds * 60; ++i)
            world->Step(kFrame);
    }
    // Declared before the world, so the sheets are built first and destroyed after it.
    worldcore::MemorySheets sheets{worldcore::DefaultSheets({}, {})};
    std::unique_ptr<engine::World> world;
    // This pointer and the next do not own their components, which live in the world. userData
    // stays null until LoadGame.
    TimeManager* clock = nullptr;
    UserDataManager* userData = nullptr;
};

// Nine in the morning is far from midnight, so the short runs that start here never cross into
// another day.
const DateTime kStart(2026, 3, 10, 9, 0, 0); // a Tuesday

} // namespace

TEST(TimeManagerTest, ClockMovesInMinuteSteps) {
    ClockWorld w(kStart);
    w.clock->SetActivate();
    const int64_t start = static_cast<int64_t>(kStart.UnixSeconds());
    EXPECT_EQ(w.clock->UnixTimeNow(), start);

    w.RunSeconds(59);
    EXPECT_EQ(w.clock->UnixTimeNow(), start) << "the clock stands still between fetches";
    w.RunSeconds(2);
    // 59 + 2 = 61 s have passed, so the read due at 60 s has happened. The tolerance of 1 allows
    // for the frame it falls in and for cutting to whole seconds.
    EXPECT_NEAR(static_cast<double>(w.clock->UnixTimeNow()), static_cast<double>(start + 60), 1.0);
}

TEST(TimeManagerTest, TickSubscribersRunAtOnceThenEverySecond) {
    ClockWorld w(kStart);
    w.clock->SetActivate();
    int a = 0, b = 0;
    engine::Connection first = w.clock->AddOnTickCallback([&] { ++a; });
    // The new subscription is made, and called once, before the assignment drops the old one.
    first = w.clock->AddOnTickCallback([&] { ++a; }); // the holder's new one replaces its old one
    EXPECT_EQ(a, 2) << "each add calls once at once";

    w.RunSeconds(3);
    // 2 calls at adding plus 3 seconds of one subscriber. Had the replaced one stayed, this would
    // be 2 + 6 = 8.
    EXPECT_EQ(a, 5);

    // A failing subscriber ends that second's calls; the ticking goes on.
    bool fail = false;
    // Added between the counters a and b, as subscribers are called in the order of adding. It
    // must not throw yet, because adding it already calls it once.
    const engine::Connection failing = w.clock->AddOnTickCallback([&] {
        if (fail) throw std::runtime_error("boom");
    });
    const engine::Connection last = w.clock->AddOnTickCallback([&] { ++b; });
    EXPECT_EQ(b, 1);
    fail = true;
    // In this second a goes from 5 to 6, then the throw keeps b at 1. One second later both move
    // on, to 7 and 2.
    w.RunSeconds(1);
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 1) << "skipped after the failing subscriber";
    fail = false;
    w.RunSeconds(1);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 2);

    first.Disconnect();
    w.RunSeconds(2);
    EXPECT_EQ(a, 7) << "removed subscribers are not called";
    EXPECT_EQ(b, 4);
}

TEST(TimeManagerTest, DayOverCheckComparesTodayWithTheLastSession) {
    const struct {
        const char* name;
        DateTime lastSession;
        // Seen from the 10th at 09:00, a session 13 hours old on the day before raises no call,
        // while one 37 hours old does.
        int expectedCalls;
    } cases[] = {
        {"never set", DateTime::UnixEpoch(), 1},
        {"yesterday 20:00", DateTime(2026, 3, 9, 20, 0, 0), 0},
        {"two days ago 20:00", DateTime(2026, 3, 8, 20, 0, 0), 1},
    };
    for (const auto& c : cases) {
        ClockWorld w(kStart);
        int calls = 0;
        // Subscribed before the game is loaded and the clock switched on, so a call made by the
        // very first check is counted.
        const engine::Connection heard = w.clock->AddOnNextDay([&] { ++calls; });
        w.LoadGame(c.lastSession);
        w.clock->SetActivate();
        w.RunSeconds(1);
        EXPECT_EQ(calls, c.expectedCalls) << c.name;
    }
}

TEST(TimeManagerTest, NextDayFiresAtOneMinutePastMidnight) {
    ClockWorld w(DateTime(2026, 3, 10, 23, 59, 30));
    int calls = 0;
    // A session earlier on the same day keeps the first check quiet, so the one call counted below
    // is the one after midnight.
    w.LoadGame(DateTime(2026, 3, 10, 1, 0, 0));
    const engine::Connection heard = w.clock->AddOnNextDay([&] { ++calls; });
    w.clock->SetActivate();
    // 30 s to midnight and 60 s more to 00:01. The runs below stop at 89 s and 91 s, one on each
    // side of it.
    EXPECT_EQ(w.clock->GetNextDayRemainTime(), 90);
    w.RunSeconds(89);
    EXPECT_EQ(calls, 0);
    w.RunSeconds(2);
    EXPECT_EQ(calls, 1);
    w.RunSeconds(120);
    EXPECT_EQ(calls, 1) << "once a day";
}

TEST(TimeManagerTest, RemainingTimes) {
    const struct {
        DateTime now;
        // The day runs to 00:01, the week and the month to 00:00. In the first row that is 30 + 60
        // = 90 s for the day, 30 s and five whole days to Monday the 16th, and 30 s and 21 days to
        // April 1st. In the second, 00:01 of the same day is 30 s away, but the day meant is the
        // next one: 86400 - 30 + 60 = 86430.
        int64_t day, week, month;
    } cases[] = {
        // Tuesday 23:59:30: the day changes at 00:01; next Monday is six days after today.
        {DateTime(2026, 3, 10, 23, 59, 30), 90, 5 * 86400 + 30, 21 * 86400 + 30},
        // Monday 00:00:30: a Monday asked on a Monday is a week later.
        {DateTime(2026, 3, 9, 0, 0, 30), 86430, 7 * 86400 - 30, 23 * 86400 - 30},
        // December: the next month is January of the next year.
        {DateTime(2026, 12, 31, 12, 0, 0), 12 * 3600 + 60, 3 * 86400 + 12 * 3600, 12 * 3600},
    };
    for (const auto& c : cases) {
        ClockWorld w(c.now);
        // No frame runs between this and the three reads, so the results can be compared to the
        // exact second.
        w.clock->SetActivate();
        EXPECT_EQ(w.clock->GetNextDayRemainTime(), c.day) << c.now.ToString();
        EXPECT_EQ(w.clock->GetNextWeekRemainTime(), c.week) << c.now.ToString();
        EXPECT_EQ(w.clock->GetNextMonthRemainTime(), c.month) << c.now.ToString();
    }
}

TEST(TimeManagerTest, FocusLossStopsTicksAndSavesRegainRestarts) {
    ClockWorld w(kStart);
    int ticks = 0;
    w.LoadGame(DateTime::UnixEpoch());
    w.clock->SetActivate();
    const engine::Connection heard = w.clock->AddOnTickCallback([&] { ++ticks; });
    w.RunSeconds(30);
    // Drops the call made at subscription and those of the first 30 s, so the counts below start
    // at the focus loss.
    ticks = 0;

    ASSERT_FALSE(w.Saved());
    w.world->SetApplicationFocus(false);
    EXPECT_TRUE(w.Saved()) << "a focus loss saves the player data";
    // Longer than a minute, so both the ticks and the minute read would show if either went on.
    w.RunSeconds(100);
    EXPECT_EQ(ticks, 0) << "no ticks while the focus is lost";
    const int64_t stopped = w.clock->UnixTimeNow();

    w.world->SetApplicationFocus(true);
    // The reading held during the pause may date from up to 30 s before the focus loss, so the
    // jump can be more than 100.
    EXPECT_GE(w.clock->UnixTimeNow(), stopped + 100) << "the clock is read at once on return";
    const int64_t resumed = w.clock->UnixTimeNow();
    w.RunSeconds(59);
    // 59 and not 60: the return itself calls no subscriber, and the first tick comes a full second
    // later.
    EXPECT_EQ(ticks, 59);
    EXPECT_EQ(w.clock->UnixTimeNow(), resumed) << "the next minute read comes 60 s after the return";
    w.RunSeconds(2);
    EXPECT_GT(w.clock->UnixTimeNow(), resumed);
}

TEST(TimeManagerTest, FocusLossBeforeActivationStillSaves) {
    ClockWorld w(kStart);
    int ticks = 0;
    w.LoadGame(DateTime::UnixEpoch());
    const engine::Connection heard = w.clock->AddOnTickCallback([&] { ++ticks; });
    w.world->SetApplicationFocus(false);
    // Regaining the focus restarts a clock that was running, but must not start one that was never
    // activated.
    w.world->SetApplicationFocus(true);
    w.RunSeconds(3);
    EXPECT_TRUE(w.Saved());
    EXPECT_EQ(ticks, 1) << "only the call at subscription: the ticking was never switched on";
}

// A device clock set thousands of years ahead, or reading no number at all,
// still gives whole seconds the game can add to, and the game saves on it.
TEST(TimeManagerTest, AClockFarAheadOrReadingNoNumberStillGivesWholeSeconds) {
    ClockWorld w(kStart);
    // The world hands out the general clock type; just the manual one can be set.
    auto* device = dynamic_cast<engine::ManualClock*>(&w.world->Clock());
    ASSERT_NE(device, nullptr);
    // About 2.5e11 s ahead, far past a 32-bit count but easily held by int64_t.
    const double farAhead = kStart.UnixSeconds() + 8000.0 * 365.25 * 86400;
    device->Set(farAhead);
    EXPECT_EQ(GameClock::DeviceUnixSeconds(), static_cast<int64_t>(farAhead));
    w.LoadGame(kStart);
    EXPECT_TRUE(w.userData->Save());
    for (const double reading : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300})
        device->Set(reading);
    // The last value set is -1e300, which no int64_t can hold. It is held at -9.2e18, just inside
    // the type's lower limit of about -9.22e18, because converting a double outside the range is
    // undefined behaviour.
    EXPECT_EQ(GameClock::DeviceUnixSeconds(), static_cast<int64_t>(-9.2e18));
    device->Set(std::numeric_limits<double>::quiet_NaN());
    // A comparison with NaN is false, so limits alone would not catch it; it needs its own answer,
    // which is 0.
    EXPECT_EQ(GameClock::DeviceUnixSeconds(), 0);
}
