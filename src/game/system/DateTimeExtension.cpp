/*
 * Finds weekday and month boundaries by whole-day steps from a midnight.
 */
#include "game/system/DateTimeExtension.hpp"

namespace game {
namespace {
DateTime FirstWeekdayOfMonth(const DateTime& firstOfMonth, DayOfWeek dow) {
    const int wd = static_cast<int>(firstOfMonth.DayOfWeek());
    const int target = static_cast<int>(dow);
    // Gives 0 to 6 days. For January 2026, which starts on a Thursday, Monday gives (1 - 4 + 7) %
    // 7 = 4, the 5th.
    return firstOfMonth.AddDays((target - wd + 7) % 7);
}
} // namespace

DateTime DateTimeExtension::GetNextDayOfWeek(const DateTime& dt, DayOfWeek dow) {
    const int wd = static_cast<int>(dt.DayOfWeek());
    const int target = static_cast<int>(dow);
    // Gives 1 to 7 days, never 0.
    const int days = wd < target ? target - wd : 7 - (wd - target);
    return dt.Date().AddDays(days);
}

DateTime DateTimeExtension::GetCurrentMonthFirstDay(const DateTime& dt) {
    return DateTime(dt.Year(), dt.Month(), 1);
}

DateTime DateTimeExtension::GetNextMonthFirstDay(const DateTime& dt) {
    return GetCurrentMonthFirstDay(dt).AddMonths(1);
}

DateTime DateTimeExtension::GetNextFirstDayOfWeekMonthly(const DateTime& dt, DayOfWeek dow) {
    const DateTime thisMonth = FirstWeekdayOfMonth(GetCurrentMonthFirstDay(dt), dow);
    // Compares with the time of day included; midnight of the matching day itself already moves on
    // to next month.
    if (thisMonth > dt) return thisMonth;
    return FirstWeekdayOfMonth(GetNextMonthFirstDay(dt), dow);
}

} // namespace game
