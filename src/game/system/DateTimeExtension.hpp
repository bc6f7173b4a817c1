#pragma once
// Calendar steps of the game clock and the timer texts; all results are at midnight.
#include "game/system/DateTime.hpp"

namespace game {

class DateTimeExtension {
public:
    // The next `dow` strictly after the date of `dt` (a Monday asked on a
    // Monday gives the Monday a week later).
    static DateTime GetNextDayOfWeek(const DateTime& dt, DayOfWeek dow);
    static DateTime GetCurrentMonthFirstDay(const DateTime& dt);
    static DateTime GetNextMonthFirstDay(const DateTime& dt);
    // The first `dow` of the month of `dt` when it is later than `dt`, else
    // the first `dow` of the next month.
    static DateTime GetNextFirstDayOfWeekMonthly(const DateTime& dt, DayOfWeek dow);
};

} // namespace game
