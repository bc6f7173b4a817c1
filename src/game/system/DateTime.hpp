#pragma once
// A calendar date-time without a time zone, to 100 ns (seconds since
// 1970-01-01 00:00:00 read as UTC by the game clock), with the calendar steps
// and the invariant-culture texts the game needs.
//
//   DateTime t = DateTime::FromUnixSeconds(1767225600);   // 2026-01-01 00:00:00
//   t.AddDays(1).DayOfWeek();                              // DayOfWeek::Friday
//   t.ToString("MM/dd/yyyy HH:mm:ss");                     // "01/01/2026 00:00:00"
//   DateTime::ParseExact("01/01/2026 00:00:00", "MM/dd/yyyy HH:mm:ss");
//
// Valid from 0001-01-01 to 9999-12-31; steps beyond that range clamp to it.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/EnumNames.hpp"

namespace game {

enum class DayOfWeek : int {
    Sunday = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6
};
ENGINE_ENUM_NAMES(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday)

class DateTime {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86400;

    // 0001-01-01 00:00:00.
    constexpr DateTime() = default;
    // Out-of-range parts are clamped to the nearest valid date-time.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue();
    static DateTime UnixEpoch() { return DateTime(1970, 1, 1); }
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixSeconds(double seconds);
    static DateTime FromTicks(int64_t ticks); // 100 ns since 0001-01-01

    int64_t Ticks() const { return _ticks; }
    // Seconds since 1970-01-01 00:00:00 (fractional).
    double UnixSeconds() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    game::DayOfWeek DayOfWeek() const;
    // Midnight of the same day.
    DateTime Date() const { return FromTicks(_ticks - _ticks % TicksPerDay); }

    DateTime AddTicks(int64_t ticks) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
    // Calendar months; the day is clamped to the new month's length.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    // Invariant-culture text; tokens yyyy, MM, M, dd, d, HH, H, mm, m, ss, s,
    // fff; anything else is copied.
    std::string ToString(std::string_view pattern = "yyyy-MM-dd HH:mm:ss") const;
    // Reads a text written with `pattern` (the same tokens; the numeric tokens
    // also read one digit for M, d, H, m, s); nothing when it does not match.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    auto operator<=>(const DateTime&) const = default;

private:
    explicit constexpr DateTime(int64_t ticks, int) : _ticks(ticks) {}
    int64_t _ticks = 0;
};

} // namespace game
