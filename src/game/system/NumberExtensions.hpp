#pragma once
// Number texts of the library (the game itself writes money with its own
// formatter). Every text is in the invariant culture. Values beyond a unit
// table use its last unit; a unit scale of 0 or less gives the plain number.
#include <array>
#include <cstdint>
#include <string>

namespace game {

class DoubleExtension {
public:
    static const std::array<const char*, 28> Units;
    static constexpr const char* Zero = "0";
    // "0" below 1; under 1000 the whole value grouped ("#,###"); else the
    // mantissa times 10^(e mod 3) with up to three decimals and the unit of e / 3.
    static std::string ToUnitString(double value);
    static std::string ToCommaString(double value);
};

class FloatExtension {
public:
    static std::string ToUnitString(float value) { return DoubleExtension::ToUnitString(value); }
    static std::string ToCommaString(float value) { return DoubleExtension::ToCommaString(value); }
    static std::string ToPriceString(float value) { return ToCommaString(value); }
};

class IntExtension {
public:
    static const std::array<const char*, 5> Units;
    static constexpr const char* Zero = "0";
    static std::string ToPriceString(int value);
    // 1234 -> "1.2K", 12345 -> "12K", 1234567 -> "1.2M"; three digits or fewer as they are.
    static std::string ToCurrencyString(int value);
};

class LongExtension {
public:
    static const std::array<const char*, 53> Units;
    static std::string ToCommaString(int64_t value);
    // Groups of `unitScale` digits: 1234567 with 3 gives "1M".
    static std::string ToUnitString(int64_t value, int unitScale);
};

} // namespace game
