// Time conversions, calendar steps and the library's number texts.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/World.hpp"
#include "game/system/ColorValue.hpp"
#include "game/system/DateTime.hpp"
#include "game/system/DateTimeExtension.hpp"
#include "game/system/NumberExtensions.hpp"
#include "game/system/StringExtension.hpp"
#include "game/system/Timer.hpp"
#include "game/system/UtilCode.hpp"

using namespace game;

// Each conversion is checked in both directions or against a hand-counted value, so the
// conversions can't merely agree with each other on a wrong result.
TEST(UtilityTest, DurationsAndUnixTimes) {
    // 90061 is 86400 + 3600 + 60 + 1, which gives one of each unit.
    EXPECT_EQ(UtilCode::ConvertTimeToDHMS(90061),
              std::make_tuple(int64_t{1}, int64_t{1}, int64_t{1}, int64_t{1}));
    // A negative duration carries its sign into each nonzero part: -3661 is -(3600 + 60 + 1), with
    // no borrowing from the days.
    EXPECT_EQ(UtilCode::ConvertTimeToDHMS(-3661),
              std::make_tuple(int64_t{0}, int64_t{-1}, int64_t{-1}, int64_t{-1}));
    // Seconds to calendar and back must be lossless, also on a leap day, at the last second of
    // year 9999 and before the epoch, where -86401 is 1969-12-30 23:59:59.
    for (int64_t s : {int64_t{0}, int64_t{1767225600}, int64_t{951782400} /* 2000-02-29 */, int64_t{-86401},
                      int64_t{253402300799} /* 9999-12-31 23:59:59 */})
        EXPECT_EQ(UtilCode::DateTimeToUnixTime(UtilCode::UnixTimeToDateTime(s)), s) << s;

    // Midnight of 2026-01-01 plus 13 hours and 61 seconds; the 61 must carry into the minutes and
    // give 13:01:01.
    const DateTime t = UtilCode::UnixTimeToDateTime(1767225600 + 3600 * 13 + 61);
    EXPECT_EQ(t.ToString("MM/dd/yyyy HH:mm:ss"), "01/01/2026 13:01:01");
    EXPECT_EQ(t.DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(UtilCode::UnixTimeToFromMailFormat(1767225600), "2026. 01. 01");
    // A fraction before the epoch truncates toward zero.
    EXPECT_EQ(UtilCode::DateTimeToUnixTime(DateTime::FromUnixSeconds(-1.5)), -1);

    // The texts read back; a text of another shape does not.
    EXPECT_EQ(DateTime::ParseExact("01/01/2026 13:01:01", "MM/dd/yyyy HH:mm:ss"), t);
    EXPECT_FALSE(DateTime::ParseExact("2026-01-01", "MM/dd/yyyy HH:mm:ss"));
    // This text has the right shape, but February has no 30th day; it is refused, not rolled over
    // into March.
    EXPECT_FALSE(DateTime::ParseExact("02/30/2026 00:00:00", "MM/dd/yyyy HH:mm:ss"));
}

TEST(UtilityTest, CalendarSteps) {
    // Both starts have a time of day, while the expected dates below are midnights, so the step
    // has to drop the time.
    const DateTime sunday(2026, 1, 4, 15, 30);
    const DateTime tuesday(2026, 1, 6, 8);
    struct Case {
        DateTime from;
        DayOfWeek dow;
        DateTime expect;
    };
    // From Sunday the 4th the next Monday is one day away, from Tuesday the 6th it is six; the
    // last row crosses the year's end.
    const Case cases[] = {
        {sunday, DayOfWeek::Monday, DateTime(2026, 1, 5)},
        {tuesday, DayOfWeek::Monday, DateTime(2026, 1, 12)},
        {DateTime(2026, 1, 5, 9), DayOfWeek::Monday, DateTime(2026, 1, 12)}, // never the same day
        {DateTime(2026, 12, 30), DayOfWeek::Friday, DateTime(2027, 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeExtension::GetNextDayOfWeek(c.from, c.dow), c.expect) << c.from.ToString();

    // The day of the month must not matter, and December has to move on to January of the next
    // year.
    for (int day : {1, 15, 31})
        EXPECT_EQ(DateTimeExtension::GetNextMonthFirstDay(DateTime(2025, 12, day, 23, 59)),
                  DateTime(2026, 1, 1));
    // February is shorter than the 31st asked from, and must still not be skipped.
    EXPECT_EQ(DateTimeExtension::GetNextMonthFirstDay(DateTime(2024, 1, 31)), DateTime(2024, 2, 1));
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29)); // clamped to the month
    // The month's first Monday, the 5th, is still ahead on the 1st; on the 10th it has passed, so
    // the answer below moves to February's first Monday.
    EXPECT_EQ(DateTimeExtension::GetNextFirstDayOfWeekMonthly(DateTime(2026, 1, 1, 12), DayOfWeek::Monday),
              DateTime(2026, 1, 5));
    EXPECT_EQ(DateTimeExtension::GetNextFirstDayOfWeekMonthly(DateTime(2026, 1, 10), DayOfWeek::Monday),
              DateTime(2026, 2, 2));
}

TEST(UtilityTest, NumberTextsStayInRange) {
    struct Case {
        std::string got;
        std::string expect;
    };
    // The double texts drop the fraction below the first unit (999.9 gives 999) but round to three
    // decimals above it. The rows put A at 1e6 and Z at 1e81, so 1e90 reads as 1e9 Z. The currency
    // texts keep one decimal only while a single digit stands before it: 1.2K, but 12K.
    const Case cases[] = {
        {DoubleExtension::ToUnitString(0.5), "0"},
        {DoubleExtension::ToUnitString(-5), "0"},
        {DoubleExtension::ToUnitString(999.9), "999"},
        {DoubleExtension::ToUnitString(1234567), "1.235A"},
        {DoubleExtension::ToUnitString(1e90), "1000000000Z"}, // beyond the table: its last unit
        {IntExtension::ToCurrencyString(999), "999"},
        {IntExtension::ToCurrencyString(1234), "1.2K"},
        {IntExtension::ToCurrencyString(12345), "12K"},
        {IntExtension::ToCurrencyString(1234567), "1.2M"},
        {IntExtension::ToCurrencyString(INT_MAX), "2.1B"},
        {IntExtension::ToCurrencyString(-12345), "-12K"},
        {IntExtension::ToPriceString(1234567), "1,234,567"},
        {LongExtension::ToCommaString(0), "0"},
        {LongExtension::ToUnitString(1234567, 3), "1M"},
        {LongExtension::ToUnitString(-1234567, 3), "-1M"},
        {LongExtension::ToUnitString(12, 3), "12"},
        {LongExtension::ToUnitString(0, 3), "0"},
        {LongExtension::ToUnitString(1234, 0), "1234"}, // no division by zero
        {LongExtension::ToUnitString(INT64_MAX, 1), "9r"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expect);
}

TEST(UtilityTest, SmallHelpers) {
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(""));
    EXPECT_FALSE(StringExtension::IsNullOrEmpty(std::string("x")));

    EXPECT_EQ(UtilCode::HexCodeToColor("#FF0000"), engine::Color(1, 0, 0, 1));
    // Eight digits carry the alpha last: 80 in hex is 128, over 255. Six digits, as above, mean
    // full alpha.
    EXPECT_EQ(UtilCode::HexCodeToColor("#00ff0080").a, 128.0f / 255.0f);
    EXPECT_EQ(UtilCode::HexCodeToColor("white"), engine::Color(1, 1, 1, 1));
    // A code of the wrong length gives transparent black.
    EXPECT_EQ(UtilCode::HexCodeToColor("#12"), engine::Color(0, 0, 0, 0));
    // Expected here are 128 / 256 and 64 / 256, a different divisor from the hex codes' 255.
    EXPECT_EQ(ColorValue::GetColor(128, 0, 64), engine::Color(0.5f, 0, 0.25f, 1));

    // The sum of i to the given power: 1 + 2 + 3 + 4 = 10, then 1 + 4 + 9 = 14. Power 3 yields 0.
    EXPECT_EQ(UtilCode::Sigma(4, 1), 10);
    EXPECT_EQ(UtilCode::Sigma(3, 2), 14);
    EXPECT_EQ(UtilCode::Sigma(3, 3), 0);

    engine::World world;
    // The draws are random, so the two certain outcomes, 0 and 100 percent, are repeated to show
    // that they hold on many draws.
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(UtilCode::GetChance(0));
        EXPECT_TRUE(UtilCode::GetChance(100.0f));
        EXPECT_TRUE(std::isfinite(UtilCode::GetGaussianRandom(0, 1)));
    }

    Timer timer;
    timer.InitTime(1.0f);
    timer.ResetTimer();
    // The tick passes the one second by 0.25, leaving -0.25; the next reset adds a full second to
    // that, hence 0.75.
    timer.Tick(1.25f);
    EXPECT_TRUE(timer.IsTimeOver());
    timer.ResetTimer(); // the overshoot carries over
    EXPECT_FLOAT_EQ(timer.Remaining(), 0.75f);
}
