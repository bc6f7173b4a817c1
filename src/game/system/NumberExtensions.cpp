/*
 * Turns numbers into short texts by scaling them down and appending a unit from a table. The
 * double version reads its exponent from a printed scientific form, the int version cuts digits
 * off a string, and the long version uses a logarithm.
 */
#include "game/system/NumberExtensions.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/text/Format.hpp"

namespace game {

const std::array<const char*, 28> DoubleExtension::Units = {"",   "",  "A", "B", "C", "D", "E", "F", "G", "H",
                                                            "I",  "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                            "SS", "T", "U", "V", "W", "X", "Y", "Z"};

const std::array<const char*, 5> IntExtension::Units = {"", "K", "M", "B", "Z"};

const std::array<const char*, 53> LongExtension::Units = {
    "",   "K",  "M",  "c",  "d",  "e",  "f",  "g",  "h",  "i",  "j",  "k",  "l",  "m",
    "n",  "o",  "p",  "q",  "r",  "s",  "t",  "u",  "v",  "w",  "x",  "y",  "z",  "aa",
    "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak", "al", "am", "an", "ao",
    "ap", "aq", "ar", "as", "at", "au", "av", "aw", "ax", "ay", "az"};

std::string DoubleExtension::ToUnitString(double value) {
    // The negated comparison also catches NaN, so NaN, negative and infinite values all give "0".
    if (!(value >= 1) || !std::isfinite(value)) return Zero;
    // The scientific form with six decimals, as "1.234568E+006".
    char buf[64];
    // Printing rounds before the unit is chosen: 999999.9999 becomes 1.000000E+06 and shows as
    // "1A", not as a thousand of the unit below.
    std::snprintf(buf, sizeof buf, "%.6E", value);
    const std::string text = buf;
    const size_t ePos = text.find('E');
    const double mantissa = std::strtod(text.substr(0, ePos).c_str(), nullptr);
    const int exponent = ePos == std::string::npos ? 0 : std::atoi(text.c_str() + ePos + 1);
    if (exponent < 3) return engine::Format("{0:#,###}", std::trunc(value));
    const size_t unit = static_cast<size_t>(exponent / 3);
    if (unit >= Units.size()) {
        // Beyond the table: the last unit, with the rest of the scale in the number.
        const double scaled =
            mantissa * std::pow(10.0, exponent - 3.0 * static_cast<double>(Units.size() - 1));
        return engine::Format("{0:.###}", scaled) + Units.back();
    }
    // For 12345678 the mantissa is 1.234568 and the exponent 7: 7 % 3 scales it to 12.34568, 7 / 3
    // picks unit 2, giving "12.346A".
    return engine::Format("{0:.###}", mantissa * std::pow(10.0, exponent % 3)) + Units[unit];
}

std::string DoubleExtension::ToCommaString(double value) {
    return engine::Format("{0:##,##0}", value);
}

std::string IntExtension::ToPriceString(int value) {
    return engine::Format("{0:##,##0}", value);
}

std::string IntExtension::ToCurrencyString(int value) {
    const std::string sign = value < 0 ? "-" : "";
    // Widened before taking the absolute value, since the lowest int has no positive counterpart
    // in int.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    static const char* const kLetters[] = {"K", "M", "B"};
    size_t steps = 0;
    // Each pass drops three digits and moves one letter up: 1234567 becomes "1234" after one step,
    // so the letter is M. Dropped digits are cut, not rounded.
    while (digits.size() > 6) {
        digits.resize(digits.size() - 3);
        ++steps;
    }
    if (digits.size() <= 3) return sign + digits;
    const double left = std::stod(digits);
    const char* letter = kLetters[steps < 3 ? steps : 2];
    // Five or six digits show whole thousands, truncated: 19999 gives "19K". Four digits keep one
    // decimal.
    if (digits.size() > 4) return sign + engine::Format("{0}", static_cast<long long>(left / 1000)) + letter;
    return sign + engine::Format("{0:0.0}", left / 1000) + letter;
}

std::string LongExtension::ToCommaString(int64_t value) {
    return engine::Format("{0:##,##0}", value);
}

std::string LongExtension::ToUnitString(int64_t value, int unitScale) {
    if (value == 0 || unitScale <= 0) return std::to_string(value);
    // Taken in double, so the lowest int64 needs no integer negation.
    const double magnitude = std::fabs(static_cast<double>(value));
    // The position of the highest digit, counted from 0. For -45678 with a scale of 3 it is 4, the
    // group is 1 and 45.678 is shown as "-46K".
    const int d = static_cast<int>(std::floor(std::log10(magnitude)));
    if (d + 1 < unitScale) return std::to_string(value);
    size_t group = static_cast<size_t>(d / unitScale);
    if (group >= Units.size()) group = Units.size() - 1;
    const double shown =
        magnitude / std::pow(10.0, static_cast<double>(unitScale) * static_cast<double>(group));
    return engine::Format("{0}{1:N0}{2}", value < 0 ? "-" : "", shown, Units[group]);
}

} // namespace game
