// Composite formats, enum names and invariant-culture parsing.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/text/Format.hpp"
#include "engine/text/Parse.hpp"

using namespace engine;

namespace {
enum class Buff { AD_REMOVE = 0, MOVE_SPEED = 1, POWER_UP = 2 };
// Registers the names that make "{0}" print POWER_UP, while "{0:D}" still prints the underlying
// number, 1 for MOVE_SPEED.
ENGINE_ENUM_NAMES(Buff, AD_REMOVE, MOVE_SPEED, POWER_UP)
} // namespace

TEST(Format, Placeholders) {
    struct Case {
        std::string got, want;
    };
    // Exact ties round away from zero: 2.5 under N0 gives 3 and 1.25 under 0.# gives 1.3, where
    // rounding half to even would give 2 and 1.2. D3 pads the digits and leaves the sign out of
    // the count, so -5 becomes -005.
    const Case cases[] = {
        {Format("{0} and {1}", 1, "two"), "1 and two"},
        {Format("{1:D2}:{0:D2}", 5, 7), "07:05"},
        {Format("{0:D1}d {1:D2}:{2:D2}", 1, 2, 3), "1d 02:03"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:N0}", 2.5), "3"},
        {Format("{0:N0}", -1234.4), "-1,234"},
        {Format("{0:N2}", 1234.5), "1,234.50"},
        {Format("{0:F1}", 0.05), "0.1"},
        {Format("{0}", 1.5f), "1.5"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 3.0), "3"},
        {Format("{0:0.#}", 1.25), "1.3"},
        {Format("{0:0.##}", 12.0), "12"},
        {Format("{0:#,##0}", 1234567.0), "1,234,567"},
        {Format("icon_buff_{0}", Buff::POWER_UP), "icon_buff_POWER_UP"},
        {Format("{0:D}", Buff::MOVE_SPEED), "1"},
        {Format("{{{0}}}", 4), "{4}"},
        {Format("[{0,4}]", 7), "[   7]"},
        {Format("[{0,-4}]", 7), "[7   ]"},
        {Format("{0}", true), "True"},
        {Format("{0:D3}", -5), "-005"},
        {Format("{0:X16}", uint64_t{0xFEDCBA9876543210ull}), "FEDCBA9876543210"},
        {Format("{0:x4}", 255u), "00ff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(Format, BadFormatsThrow) {
    // Indexes count from zero, so {1} asks for a second argument when one was passed.
    EXPECT_THROW(Format("{1}", 1), std::invalid_argument);
    EXPECT_THROW(Format("{0", 1), std::invalid_argument);
    // A lone closing brace is refused even with no placeholder around it; a literal brace has to
    // be doubled, as in the "{4}" case above.
    EXPECT_THROW(Format("a}b"), std::invalid_argument);
}

TEST(Parse, InvariantCulture) {
    EXPECT_EQ(ParseInt(" 42 "), 42);
    EXPECT_EQ(ParseInt("-7"), -7);
    EXPECT_EQ(ParseInt("+7"), 7);
    EXPECT_EQ(ParseInt("2147483647"), 2147483647);
    // One past the largest 32-bit int: the parse fails instead of wrapping or clamping.
    EXPECT_FALSE(ParseInt("2147483648"));
    EXPECT_FALSE(ParseInt("4.5"));
    EXPECT_FALSE(ParseInt(""));
    EXPECT_FALSE(ParseInt("1 2"));
    EXPECT_FLOAT_EQ(*ParseFloat("0.05"), 0.05f);
    EXPECT_FLOAT_EQ(*ParseFloat("1e2"), 100.0f);
    // A comma is not taken as a decimal separator, whatever the machine's locale.
    EXPECT_FALSE(ParseFloat("0,05"));
    EXPECT_FALSE(ParseFloat("nan"));
    EXPECT_EQ(ParseBool("TRUE"), true);
    EXPECT_EQ(ParseBool(" false "), false);
    EXPECT_FALSE(ParseBool("yes"));
    EXPECT_EQ(ToLowerAscii("Icon_Guide_BUILD"), "icon_guide_build");
    // Only ASCII letters change: the Turkish dotted capital I stays as it is.
    EXPECT_EQ(ToLowerAscii("I\xC4\xB0"), "i\xC4\xB0");
}
