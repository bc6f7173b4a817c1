#pragma once
// Shared routines: time conversions, chance rolls, colours from HTML texts, a
// stopwatch and the shuffle that moves every element. Random numbers come
// from the current world's generator (seeded in tests); "now" is the world's
// device clock.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Services.hpp"
#include "engine/math/Math.hpp"
#include "game/system/DateTime.hpp"

namespace game {

class UtilCode {
public:
    // (days, hours, minutes, seconds); parts of a negative time are negative.
    static std::tuple<int64_t, int64_t, int64_t, int64_t> ConvertTimeToDHMS(int64_t time);
    static DateTime UnixTimeToDateTime(int64_t unixTime);
    // Whole seconds since 1970-01-01, truncated toward zero.
    static int64_t DateTimeToUnixTime(const DateTime& time);
    // "yyyy. MM. dd" of the date.
    static std::string UnixTimeToFromMailFormat(int64_t unixTime);

    // Chance in percent: never at 0 or below, always at 100 or above.
    static bool GetChance(double chance);
    static bool GetChance(float chance);
    static bool GetChance(int chance);
    // Sum of the first `level` integers (power 1) or squares (power 2); else 0.
    static double Sigma(int level, int power);
    static float GetGaussianRandom(float mean, float stdDev);
    // "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour name; all zero when it does not parse.
    static engine::Color HexCodeToColor(std::string_view hexCode);

    static bool IsEmulator() { return false; }

    // Every element leaves its place (each is swapped with one at a random
    // index below it, from the last down).
    template <class T> static void Shuffle(std::vector<T>& list) {
        for (size_t i = list.size(); i-- > 1;) {
            const int j = engine::Random::Range(0, static_cast<int>(i));
            std::swap(list[i], list[static_cast<size_t>(j)]);
        }
    }
};

} // namespace game
