/*
 * Shortens an amount by dividing it by 1000 in single precision, then chooses the decimals from
 * the size of what is left. FixedPoint rounds in integers on the printed digits, Format trims the
 * zeros it leaves, and the number of divisions selects the suffix.
 */
#include "game/world/stage/currency/CurrenciesHelper.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace game {

namespace {

// Writes a positive quotient with `decimals` decimals: first taken to seven
// significant digits (as a single-precision value prints), then rounded half
// away from zero, so 1.005 shows as 1.01 rather than the binary 1.00499...
std::string FixedPoint(float quotient, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(quotient));
    // buffer: d.dddddde[+-]xx
    int64_t digits = 0;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits = digits * 10 + (*p - '0');
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

    // scaled = digits * 10^(exponent - 6 + decimals), rounded half away from zero.
    int shift = exponent - 6 + decimals;
    // For 1.005 with two decimals, digits is 1005000 and shift is -4, so (1005000 + 5000) / 10000
    // gives 101, shown as 1.01.
    int64_t scaled = digits;
    if (shift >= 0) {
        for (; shift > 0; --shift)
            scaled *= 10;
    } else {
        int64_t divisor = 1;
        // The bound stops the divisor before another factor of ten would overflow it.
        for (; shift < 0 && divisor <= INT64_MAX / 10; ++shift)
            divisor *= 10;
        scaled = (digits + divisor / 2) / divisor;
    }

    int64_t unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    std::string text = std::to_string(scaled / unit);
    if (decimals > 0) {
        std::string fraction = std::to_string(scaled % unit);
        text += '.';
        // The remainder loses its leading zeros as a number: 105 with unit 100 leaves "5", which
        // needs one zero to read 1.05.
        text.append(static_cast<size_t>(decimals) - fraction.size(), '0');
        text += fraction;
    }
    return text;
}

bool EndsWithZero(const std::string& text) {
    return !text.empty() && text.back() == '0';
}

void DropLast(std::string& text, size_t count) {
    text.erase(text.size() - std::min(count, text.size()));
}

} // namespace

std::string CurrenciesHelper::Format(int value) {
    // Negative amounts also leave here, so -5000 stays "-5000".
    if (value < 1000) return std::to_string(value);

    float quotient = static_cast<float>(value);
    int steps = 0;
    while (quotient >= 1000.0f) {
        quotient /= 1000.0f;
        ++steps;
    }

    std::string number;
    if (quotient >= 100.0f) {
        number = std::to_string(static_cast<int64_t>(quotient));
    } else if (quotient >= 10.0f) {
        number = FixedPoint(quotient, 1);
        // Removes the zero and the point together, "12.0" to "12". Rounding can also carry: 99999
        // becomes "100.0" and ends as "100K".
        if (EndsWithZero(number)) DropLast(number, 2);
    } else {
        number = FixedPoint(quotient, 2);
        // Two stages: 1500 goes from "1.50" to "1.5", while 2000 goes from "2.00" through "2.0" to
        // "2".
        if (EndsWithZero(number)) {
            DropLast(number, 1);
            if (EndsWithZero(number)) DropLast(number, 2);
        }
    }
    return number + GetDigits(steps);
}

std::string CurrenciesHelper::GetDigits(int index) {
    if (index < 0 || index >= static_cast<int>(DIGITS.size())) return "";
    return std::string(DIGITS[static_cast<size_t>(index)]);
}

} // namespace game
