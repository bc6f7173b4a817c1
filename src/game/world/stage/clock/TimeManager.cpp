/*
 * Keeps one stored Unix time and runs three routines beside it: a one-second tick, a minute
 * refresh and a wait for the next day. FetchTime moves the stored time and gives the same value to
 * the world's GameClock, so the date and countdown methods answer as of the last read. Starting
 * depends on the activate flag; losing and regaining focus stops and restarts all three routines
 * together.
 */
#include "game/world/stage/clock/TimeManager.hpp"

#include <algorithm>

#include "engine/core/Registry.hpp"
#include "engine/text/Format.hpp"
#include "game/system/DDebug.hpp"
#include "game/system/DateTimeExtension.hpp"
#include "game/system/GameClock.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/stage/clock/TimeFetcher.hpp"

namespace game {

namespace {

constexpr int64_t kDay = 86400;

// Signed: the result is negative when `to` lies before `from`.
int64_t SecondsBetween(const DateTime& from, const DateTime& to) {
    return (to.Ticks() - from.Ticks()) / DateTime::TicksPerSecond;
}

} // namespace

// At a stored time of 23:59:00 this gives 120. The extra minute allows for the stored time lagging
// between minute reads: by 00:01 a read has normally landed in the new day, so DayOverRoutine
// measures its next wait from the new date.
TimeManager::TimeSpan TimeManager::GetNextDayRemainTime() const {
    return SecondsBetween(DateTimeNow(), DateTimeToday().AddDays(1).AddSeconds(60));
}

TimeManager::TimeSpan TimeManager::GetNextWeekRemainTime() const {
    return SecondsBetween(DateTimeNow(),
                          DateTimeExtension::GetNextDayOfWeek(DateTimeToday(), DayOfWeek::Monday));
}

TimeManager::TimeSpan TimeManager::GetNextMonthRemainTime() const {
    return SecondsBetween(DateTimeNow(), DateTimeExtension::GetNextMonthFirstDay(DateTimeToday()));
}

int TimeManager::GetServerDayOfWeek() const {
    return static_cast<int>(DateTimeNow().DayOfWeek());
}

void TimeManager::SetActivate() {
    _isActivate = true;
    ActiveTickRoutine();
}

// With the flag cleared, a later return of focus finds ActiveTickRoutine leaving at once, so the
// ticking stays off until SetActivate.
void TimeManager::ResetActivate() {
    GameClock::Of(GetWorld()).ClearTickCallbacks();
    GameClock::Of(GetWorld()).Release();
    _onMinute.DisconnectAll();
    _onNextDay.DisconnectAll();
    _isActivate = false;
    StopTimeManager();
}

void TimeManager::ActiveTickRoutine() {
    if (!_isActivate) return;
    // Read before the routines start, because DayOverRoutine takes today's date from it; a time
    // still at zero would count as 1 January 1970.
    FetchTime();
    StopTimeManager(); // never two sets of routines at once
    _dayOverRoutine = StartRoutine(DayOverRoutine());
    _secondRoutine = StartRoutine(SecondRoutine());
    _minuteRoutine = StartRoutine(MinuteRoutine());
    DDebug::Log("[TimeManager] Start");
}

void TimeManager::StopTimeManager() {
    StopRoutine(_dayOverRoutine);
    StopRoutine(_secondRoutine);
    StopRoutine(_minuteRoutine);
    _dayOverRoutine = {};
    _secondRoutine = {};
    _minuteRoutine = {};
    DDebug::Log("[TimeManager] Pause");
}

// The 0 for missing data becomes a date in 1970, so the first check in DayOverRoutine then counts
// a day as over.
int64_t TimeManager::LastSessionDate() {
    UserDataManager* data = UserDataManager::InstanceIfAny();
    UserDataContainer* container = data ? data->Container() : nullptr;
    return container ? container->LastSessionDate : 0;
}

// The callback runs before UseLocalFallback returns, so capturing `this` is enough and both clocks
// hold the new value when this method ends.
void TimeManager::FetchTime() {
    TimeFetcher::UseLocalFallback([this](int64_t now) {
        _unixTime = now;
        GameClock::Of(GetWorld()).Hold(now);
    });
}

engine::Connection TimeManager::AddOnTickCallback(Callback callback) {
    return GameClock::Of(GetWorld()).AddOnTickCallback(std::move(callback));
}

void TimeManager::OnNextDay() {
    GameClock::CallSubscribers(_onNextDay);
}

engine::Routine TimeManager::SecondRoutine() {
    for (;;) {
        co_await engine::RealSeconds(1.0f);
        GameClock::Of(GetWorld()).Tick();
    }
}

// Subscribers are called once at the start and then before each read, so DateTimeNow inside them
// still gives the value from the pass before.
engine::Routine TimeManager::MinuteRoutine() {
    for (;;) {
        GameClock::CallSubscribers(_onMinute);
        FetchTime();
        co_await engine::RealSeconds(60.0f);
    }
}

engine::Routine TimeManager::DayOverRoutine() {
    const int64_t last = LastSessionDate();
    const DateTime lastDate = DateTime::FromUnixSeconds(last);
    // Measured from the stored moment to today's 00:00: a value of yesterday 00:00 gives 86400 and
    // passes the check below, one from later today gives a negative number.
    const int64_t diff = SecondsBetween(lastDate, DateTimeToday());
    DDebug::Log(engine::Format("[CheckDayOver] LastSessionDate : {0}, Today : {1}, Diff : {2}",
                               lastDate.ToString(), DateTimeToday().ToString(), diff));
    if (diff >= kDay) OnNextDay();

    for (;;) {
        const int64_t toNextDay = GetNextDayRemainTime();
        if (toNextDay >= 1) {
            const int64_t toNextWeek = GetNextWeekRemainTime();
            DDebug::Log(engine::Format("[CheckDayOver]다음날 까지 남은시간 : {0}시간 {1}분 {2}초",
                                       toNextDay / 3600, (toNextDay % 3600) / 60, toNextDay % 60));
            // For example, 93784 seconds are shown as 1, 2, 3 and 4: one day, two hours, three
            // minutes and four seconds.
            DDebug::Log(engine::Format("[CheckDayOver]다음주 까지 남은시간 : {0}일 {1}시간 {2}분 {3}초",
                                       toNextWeek / kDay, (toNextWeek % kDay) / 3600,
                                       (toNextWeek % 3600) / 60, toNextWeek % 60));
        }
        // The length is fixed from the time stored now; minute reads that arrive during the wait
        // do not change it.
        co_await engine::RealSeconds(static_cast<float>(std::max<int64_t>(toNextDay, 0)));
        DDebug::Log(engine::Format("[CheckDayOver] Try Reset Date : {0}", DateTimeNow().ToString()));
        OnNextDay();
    }
}

void TimeManager::OnDestroyed() {
    // The game's time goes back to the device's clock; a stopped clock holds nothing.
    if (auto* clock = GetWorld().FindService<GameClock>(); clock && _isActivate) clock->Release();
}

// _isPaused pairs a regain with an earlier loss, so gaining focus without having lost it does not
// restart the routines.
void TimeManager::OnApplicationFocus(bool focused) {
    if (!focused) {
        _isPaused = true;
        StopTimeManager();
        // The player data and, once the game manager is up, the world slots;
        // nothing before the player data has loaded. A phone may stop a game
        // that has lost focus at any moment: the save is on the disk before
        // this returns.
        if (UserDataManager* data = UserDataManager::InstanceIfAny()) {
            data->Save();
            data->WaitForSaves();
        }
    } else if (_isPaused) {
        _isPaused = false;
        ActiveTickRoutine();
    }
}

ENGINE_REGISTER_COMPONENT(TimeManager);

} // namespace game
