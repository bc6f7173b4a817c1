/*
 * Keeps a date-time as one count of 100 ns ticks and works out calendar parts and text only when
 * asked. Day numbers are the bridge: DaysFromCivil builds one from year, month and day,
 * CivilFromDays takes it apart, and the time of day is the remainder after dividing by
 * TicksPerDay. Results that could leave the valid range are clamped before they are stored,
 * because the private constructor stores what it is given. ParseExact walks a pattern in runs of
 * equal letters as ToString does, but rejects impossible parts instead of clamping them.
 */
#include "game/system/DateTime.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/text/Format.hpp"

namespace game {
namespace {

constexpr int64_t kMaxTicks = 3155378975999999999LL;      // 9999-12-31 23:59:59.9999999
constexpr int64_t kUnixEpochTicks = 621355968000000000LL; // 1970-01-01

// Days since 0001-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 719162; // from 1970-01-01, then from 0001-01-01
}

struct Civil {
    int year, month, day;
};

// Inverse of DaysFromCivil, using the same March-based years and 400-year eras of 146097 days.
Civil CivilFromDays(int64_t daysSince0001) {
    const int64_t z = daysSince0001 - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// The range is tested before the cast, since converting a floating value that does not fit int64_t
// is undefined. Fractions of a tick are cut off.
int64_t ClampTicks(long double ticks) {
    if (!(ticks >= 0)) return 0; // also NaN
    if (ticks >= static_cast<long double>(kMaxTicks)) return kMaxTicks;
    return static_cast<int64_t>(ticks);
}

} // namespace

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Keeps the table index within 0 to 11.
    month = std::clamp(month, 1, 12);
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    // Needs the clamped year and month, as they set the limit: 31 February 2023 becomes the 28th.
    day = std::clamp(day, 1, DaysInMonth(year, month));
    // Time parts are summed, not clamped one by one, so hour 25 means 01:00 on the next day.
    // Floating arithmetic keeps large parts from overflowing an integer before ClampTicks sees the
    // total.
    const long double ticks =
        static_cast<long double>(DaysFromCivil(year, month, day)) * TicksPerDay +
        (static_cast<long double>(hour) * 3600 + static_cast<long double>(minute) * 60 + second) *
            TicksPerSecond +
        static_cast<long double>(millisecond) * 10000;
    _ticks = ClampTicks(ticks);
}

DateTime DateTime::MaxValue() {
    return FromTicks(kMaxTicks);
}

DateTime DateTime::FromTicks(int64_t ticks) {
    // The extra 0 only selects the private tick constructor.
    return DateTime(std::clamp<int64_t>(ticks, 0, kMaxTicks), 0);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    // The product is formed in long double because a large count of seconds would overflow int64_t
    // when scaled to ticks.
    return DateTime(ClampTicks(static_cast<long double>(kUnixEpochTicks) +
                               static_cast<long double>(seconds) * TicksPerSecond),
                    0);
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    return DateTime(ClampTicks(static_cast<long double>(kUnixEpochTicks) +
                               static_cast<long double>(seconds) * TicksPerSecond),
                    0);
}

double DateTime::UnixSeconds() const {
    // Negative before 1970. A double holds integers exactly only up to 2^53, so the last tick of a
    // present-day date may be rounded.
    return static_cast<double>(_ticks - kUnixEpochTicks) / static_cast<double>(TicksPerSecond);
}

int DateTime::Year() const {
    return CivilFromDays(_ticks / TicksPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(_ticks / TicksPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(_ticks / TicksPerDay).day;
}
int DateTime::Hour() const {
    return static_cast<int>(_ticks % TicksPerDay / (TicksPerSecond * 3600));
}
int DateTime::Minute() const {
    return static_cast<int>(_ticks % (TicksPerSecond * 3600) / (TicksPerSecond * 60));
}
int DateTime::Second() const {
    return static_cast<int>(_ticks % (TicksPerSecond * 60) / TicksPerSecond);
}
int DateTime::Millisecond() const {
    return static_cast<int>(_ticks % TicksPerSecond / 10000);
}

// Day 0 gives (0 + 1) % 7 = 1, Monday; 1970-01-01 is day 719162 and gives 4, Thursday.
DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<game::DayOfWeek>((_ticks / TicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    return DateTime(ClampTicks(static_cast<long double>(_ticks) + static_cast<long double>(ticks)), 0);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return DateTime(
        ClampTicks(static_cast<long double>(_ticks) + static_cast<long double>(seconds) * TicksPerSecond), 0);
}

DateTime DateTime::AddMonths(int months) const {
    const Civil c = CivilFromDays(_ticks / TicksPerDay);
    // Months counted from January of year 0. For 31 January 2024 plus one month this is 24289,
    // which splits into year 2024 and month 2, and the day drops to 29.
    const int64_t total = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
    // Rounds down for negative totals too, so the month below stays within 1 to 12.
    const int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
    const int month = static_cast<int>(total - year * 12) + 1;
    // Decided before the year is narrowed to int; the time of day is not kept in these two cases.
    if (year < 1) return MinValue();
    if (year > 9999) return MaxValue();
    const int y = static_cast<int>(year);
    const int day = std::min(c.day, DaysInMonth(y, month));
    return DateTime(DaysFromCivil(y, month, day) * TicksPerDay + _ticks % TicksPerDay, 0);
}

std::string DateTime::ToString(std::string_view pattern) const {
    const Civil c = CivilFromDays(_ticks / TicksPerDay);
    std::string out;
    size_t i = 0;
    auto run = [&](char ch) {
        size_t n = 0;
        while (i + n < pattern.size() && pattern[i + n] == ch)
            ++n;
        return n;
    };
    while (i < pattern.size()) {
        const char ch = pattern[i];
        const size_t n = run(ch);
        auto number = [&](int v, size_t digits) {
            out += engine::Format("{0:D" + std::to_string(digits) + "}", v);
        };
        switch (ch) {
        case 'y':
            number(c.year, n >= 4 ? 4 : n);
            break;
        case 'M':
            number(c.month, std::min<size_t>(n, 2));
            break;
        case 'd':
            number(c.day, std::min<size_t>(n, 2));
            break;
        case 'H':
            number(Hour(), std::min<size_t>(n, 2));
            break;
        case 'm':
            number(Minute(), std::min<size_t>(n, 2));
            break;
        case 's':
            number(Second(), std::min<size_t>(n, 2));
            break;
        case 'f': {
            // Padding to seven digits before cutting keeps leading zeros: 50 ms is 0500000, and
            // fff writes 050. The cut never rounds up.
            const int64_t fraction = _ticks % TicksPerSecond; // 7 digits
            std::string digits = engine::Format("{0:D7}", fraction);
            out += digits.substr(0, std::min<size_t>(n, 7));
            break;
        }
        default:
            out.append(n, ch);
            break;
        }
        i += n;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern) {
    // Parts the pattern does not mention keep these values, so a time-only pattern gives a time on
    // 0001-01-01.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    size_t i = 0, t = 0;
    // Takes as many digits as allowed, without looking ahead: with pattern Mdd, the text 112 reads
    // month 11 and then fails on the day.
    auto readDigits = [&](size_t minDigits, size_t maxDigits, int64_t& value) {
        size_t n = 0;
        value = 0;
        while (n < maxDigits && t + n < text.size() && text[t + n] >= '0' && text[t + n] <= '9') {
            value = value * 10 + (text[t + n] - '0');
            ++n;
        }
        t += n;
        return n >= minDigits;
    };
    while (i < pattern.size()) {
        const char ch = pattern[i];
        size_t n = 0;
        while (i + n < pattern.size() && pattern[i + n] == ch)
            ++n;
        int64_t v = 0;
        bool ok = true;
        switch (ch) {
        case 'y':
            ok = readDigits(n >= 4 ? 4 : n, n >= 4 ? 4 : 2, v), year = static_cast<int>(v);
            break;
        case 'M':
            ok = readDigits(n, 2, v), month = static_cast<int>(v);
            break;
        case 'd':
            ok = readDigits(n, 2, v), day = static_cast<int>(v);
            break;
        case 'H':
            ok = readDigits(n, 2, v), hour = static_cast<int>(v);
            break;
        case 'm':
            ok = readDigits(n, 2, v), minute = static_cast<int>(v);
            break;
        case 's':
            ok = readDigits(n, 2, v), second = static_cast<int>(v);
            break;
        case 'f': {
            ok = readDigits(std::min<size_t>(n, 7), std::min<size_t>(n, 7), v);
            fraction = v;
            // Scales the digits to ticks: 123 read by fff is multiplied by ten four times and
            // becomes 1230000.
            for (size_t k = std::min<size_t>(n, 7); k < 7; ++k)
                fraction *= 10;
            break;
        }
        default:
            for (size_t k = 0; k < n; ++k, ++t)
                if (t >= text.size() || text[t] != ch) return std::nullopt;
            break;
        }
        if (!ok) return std::nullopt;
        i += n;
    }
    // Text left over after the pattern ends is a mismatch.
    if (t != text.size()) return std::nullopt;
    // These tests must come before the constructor, which would quietly clamp 31 February. Month
    // is checked first, so DaysInMonth gets a real one.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // Added as ticks because the constructor takes nothing finer than milliseconds.
    return DateTime(year, month, day, hour, minute, second).AddTicks(fraction);
}

} // namespace game
