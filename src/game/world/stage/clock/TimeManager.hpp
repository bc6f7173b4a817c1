#pragma once
// The game clock and its metronome, on the persistent system object. The
// clock holds the device's UTC time in Unix seconds as read when the ticking
// starts and at every minute tick; between reads it stands still, so what is
// timed against it (buff expiry, countdowns) moves in one-minute steps.
//
//   auto* clock = SystemManager::Get<TimeManager>();
//   _tick = clock->AddOnTickCallback([this] { RefreshTimer(); }); // now, then every second
//   _tick.Disconnect();                                            // or let it end with its holder
//
// A subscriber is called until the connection it was given ends; a holder that
// assigns a new one has replaced its subscription. The clock's reads are the game's time
// (GameClock::UnixTimeNow) while it is switched on, and the second ticks drive
// GameClock's once-a-second subscribers, which these calls reach. Ticks run in real time, so the game's time
// scale does not change their rate. Losing focus stops the ticking and saves the player data; regaining it
// starts the ticking afresh.
#include <cstdint>
#include <utility>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Signal.hpp"
#include "game/system/DateTime.hpp"
#include "game/system/GameClock.hpp"

namespace game {

class TimeManager : public engine::Component {
public:
    using Callback = GameClock::Callback;
    // Whole seconds.
    using TimeSpan = int64_t;

    // Switches the ticking on and starts it (the game manager, once).
    void SetActivate();
    // Empties the subscriber lists, switches the ticking off and stops it.
    void ResetActivate();
    // Starts the ticking: reads the clock, starts the day-over check and the
    // second and minute routines. Nothing unless switched on.
    void ActiveTickRoutine();
    // Stops the three routines.
    void StopTimeManager();

    int64_t UnixTimeNow() const { return _unixTime; }
    int64_t UnixTime() const { return _unixTime; }
    DateTime DateTimeNow() const { return DateTime::FromUnixSeconds(_unixTime); }
    // The clock's date at 00:00 UTC.
    DateTime DateTimeToday() const { return DateTimeNow().Date(); }
    bool IsActivate() const { return _isActivate; }
    bool IsPaused() const { return _isPaused; }

    // To tomorrow 00:01, to the next Monday 00:00 after today, to the first of next month 00:00.
    TimeSpan GetNextDayRemainTime() const;
    TimeSpan GetNextWeekRemainTime() const;
    TimeSpan GetNextMonthRemainTime() const;
    // 0 Sunday .. 6 Saturday.
    int GetServerDayOfWeek() const;

    // Connects a one-second subscriber at the end and calls it once at once.
    [[nodiscard]] engine::Connection AddOnTickCallback(Callback callback);
    // The same for the other two lists, without the immediate call.
    [[nodiscard]] engine::Connection AddOnMinuteCallback(Callback callback) {
        return _onMinute.Connect(std::move(callback));
    }
    [[nodiscard]] engine::Connection AddOnNextDay(Callback callback) {
        return _onNextDay.Connect(std::move(callback));
    }
    // Calls the next-day subscribers.
    void OnNextDay();

protected:
    void OnApplicationFocus(bool focused) override;
    void OnDestroyed() override;

private:
    void FetchTime();
    // The saved game's LastSessionDate (0 before the player data has loaded).
    static int64_t LastSessionDate();

    engine::Routine SecondRoutine();
    engine::Routine MinuteRoutine();
    engine::Routine DayOverRoutine();

    int64_t _unixTime = 0;
    bool _isPaused = false;
    bool _isActivate = false;
    engine::Signal<> _onMinute;
    engine::Signal<> _onNextDay;
    engine::RoutineHandle _secondRoutine;
    engine::RoutineHandle _minuteRoutine;
    engine::RoutineHandle _dayOverRoutine;
};

} // namespace game
