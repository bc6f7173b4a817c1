#pragma once
// Compact money texts for pads, bubbles and the HUD:
//
//   CurrenciesHelper::Format(999)     -> "999"
//   CurrenciesHelper::Format(1500)    -> "1.5K"
//   CurrenciesHelper::Format(12000)   -> "12K"
//   CurrenciesHelper::Format(999999)  -> "999K"
//
// Below 1000 the plain integer; from 1000 the value is divided by 1000 per
// step and followed by the step's suffix, with two decimals below 10, one
// below 100 and none from 100 (the fraction dropped); trailing zero decimals
// and a bare separator are removed.
#include <array>
#include <string>
#include <string_view>

namespace game {

class CurrenciesHelper {
public:
    static constexpr std::array<std::string_view, 6> DIGITS = {"", "K", "M", "B", "T", "Qa"};

    static std::string Format(int value);
    // The suffix of that index, or "" outside DIGITS.
    static std::string GetDigits(int index);
};

} // namespace game
