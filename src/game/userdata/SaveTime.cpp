/*
 * Writes a calendar time as text and reads it back as seconds counted from year 1. No time zone
 * enters, so the results suit comparison with each other, not with Unix times. Parsing eats a view
 * from the front through Digits and Char, and checks the ranges once the fields are read.
 */
#include "game/userdata/SaveTime.hpp"

#include <cctype>
#include <cstdio>

#include "engine/text/Parse.hpp"

namespace game {

namespace {
bool IsLeap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysIn(int64_t year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}
// Days from 0001-01-01 to the date.
int64_t DayNumber(int64_t y, int m, int d) {
    const int64_t py = y - 1;
    // Adds one leap day per fourth year before y, less the centuries, plus every 400th: for 2024,
    // 2023 finished years give 505 - 20 + 5 = 490.
    int64_t days = py * 365 + py / 4 - py / 100 + py / 400;
    for (int i = 1; i < m; ++i)
        days += DaysIn(y, i);
    return days + d - 1;
}

// Reads 1..maxDigits digits.
bool Digits(std::string_view& s, int minDigits, int maxDigits, int& out) {
    int n = 0;
    out = 0;
    while (n < maxDigits && n < static_cast<int>(s.size()) &&
           std::isdigit(static_cast<unsigned char>(s[n]))) {
        out = out * 10 + (s[n] - '0');
        ++n;
    }
    // On failure the view stays where it was, though `out` may have changed.
    if (n < minDigits) return false;
    s.remove_prefix(static_cast<size_t>(n));
    return true;
}
bool Char(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}
} // namespace

std::string SaveTime::Format(const std::tm& t) {
    char text[64];
    // std::tm counts months from 0 and years from 1900, so 11 and 126 print as 12 and 2026.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday,
                  t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::optional<int64_t> SaveTime::Parse(std::string_view text) {
    std::string_view s = engine::Trim(text);
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(s, 1, 2, month) || !Char(s, '/') || !Digits(s, 1, 2, day) || !Char(s, '/') ||
        !Digits(s, 4, 4, year))
        return std::nullopt;
    if (!s.empty()) {
        if (!Char(s, ' ')) return std::nullopt;
        while (Char(s, ' ')) {
        }
        if (!Digits(s, 1, 2, hour) || !Char(s, ':') || !Digits(s, 1, 2, minute)) return std::nullopt;
        // Seconds may be missing, but a colon after the minutes demands them: "06:30" reads,
        // "06:30:" does not.
        if (Char(s, ':') && !Digits(s, 1, 2, second)) return std::nullopt;
        if (!s.empty()) return std::nullopt;
    }
    // The month is tested before DaysIn, which indexes its table by month - 1.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    return DayNumber(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

} // namespace game
