// The compact money text of pads and bubbles.
#include <gtest/gtest.h>

#include "game/world/stage/currency/CurrenciesHelper.hpp"

using game::CurrenciesHelper;

// Pins the compact money text with a table of values around the unit borders, and the suffix
// lookup by index.
TEST(CurrenciesHelperTest, FormatsCompactMoneyTexts) {
    // Three significant digits remain and trailing zeros go: 12345 gives 12.3K, 1500 gives 1.5K.
    // Rounding may carry, as 9999 gives 10K, yet 999999 stays at 999K instead of becoming 1M.
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},         {25, "25"},         {999, "999"},       {-5000, "-5000"},   {1000, "1K"},
        {1005, "1.01K"},  {1234, "1.23K"},    {1500, "1.5K"},     {9999, "10K"},      {12000, "12K"},
        {12345, "12.3K"}, {20000, "20K"},     {99999, "100K"},    {100000, "100K"},   {999999, "999K"},
        {1000000, "1M"},  {1234567, "1.23M"}, {1250000, "1.25M"}, {1000000000, "1B"}, {2147483647, "2.15B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CurrenciesHelper::Format(c.value), c.text) << c.value;
}

// Index 5 is the last with a suffix; 6 and -1 lie just outside the range on either side.
TEST(CurrenciesHelperTest, DigitsOutsideTheTableAreEmpty) {
    EXPECT_EQ(CurrenciesHelper::GetDigits(0), "");
    EXPECT_EQ(CurrenciesHelper::GetDigits(1), "K");
    EXPECT_EQ(CurrenciesHelper::GetDigits(5), "Qa");
    EXPECT_EQ(CurrenciesHelper::GetDigits(6), "");
    EXPECT_EQ(CurrenciesHelper::GetDigits(-1), "");
}
