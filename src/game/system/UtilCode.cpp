/*
 * Stateless helpers: the time and colour conversions work on their arguments alone, while the
 * chance rolls and the Gaussian draw take numbers from the shared random generator. An unreadable
 * colour or an unsupported power gives zero instead of an exception.
 */
#include "game/system/UtilCode.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/World.hpp"
#include "engine/text/Format.hpp"
#include "engine/text/Parse.hpp"

namespace game {
namespace {
std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

struct NamedColor {
    const char* name;
    engine::Color color;
};
// Names must be in lower case, because HexCodeToColor lowers its input before comparing.
constexpr NamedColor kNamedColors[] = {
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 0.627451f, 1}},
    {"lightblue", {0.678431f, 0.847059f, 0.901961f, 1}},
    {"purple", {0.501961f, 0, 0.501961f, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"silver", {0.752941f, 0.752941f, 0.752941f, 1}},
    {"grey", {0.501961f, 0.501961f, 0.501961f, 1}},
    {"gray", {0.501961f, 0.501961f, 0.501961f, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 0.647059f, 0, 1}},
    {"brown", {0.647059f, 0.164706f, 0.164706f, 1}},
    {"maroon", {0.501961f, 0, 0, 1}},
    {"green", {0, 0.501961f, 0, 1}},
    {"olive", {0.501961f, 0.501961f, 0, 1}},
    {"navy", {0, 0, 0.501961f, 1}},
    {"teal", {0, 0.501961f, 0.501961f, 1}},
    {"aqua", {0, 1, 1, 1}},
};
} // namespace

// Each part is the remainder of the next larger unit: 93784 gives 1 day, 2 hours, 3 minutes and 4
// seconds.
std::tuple<int64_t, int64_t, int64_t, int64_t> UtilCode::ConvertTimeToDHMS(int64_t time) {
    return {time / 86400, time % 86400 / 3600, time % 3600 / 60, time % 60};
}

DateTime UtilCode::UnixTimeToDateTime(int64_t unixTime) {
    return DateTime::FromUnixSeconds(unixTime);
}

int64_t UtilCode::DateTimeToUnixTime(const DateTime& time) {
    const int64_t ticks = time.Ticks() - DateTime::UnixEpoch().Ticks();
    // Half a second before the epoch therefore gives 0, not -1.
    return ticks / DateTime::TicksPerSecond; // truncates toward zero
}

std::string UtilCode::UnixTimeToFromMailFormat(int64_t unixTime) {
    const DateTime t = UnixTimeToDateTime(unixTime);
    return engine::Format("{0}. {1:D2}. {2:D2}", t.Year(), t.Month(), t.Day());
}

bool UtilCode::GetChance(double chance) {
    // The certain cases return without drawing, so they do not advance a seeded random sequence.
    if (chance <= 0) return false;
    if (chance >= 100) return true;
    return engine::Random::Range(0.0f, 100.0f) <= chance;
}

bool UtilCode::GetChance(float chance) {
    // The cast selects the double overload; without it this method would call itself endlessly.
    return GetChance(static_cast<double>(chance));
}

bool UtilCode::GetChance(int chance) {
    if (chance <= 0) return false;
    if (chance >= 100) return true;
    return engine::Random::Range(0, 101) <= chance;
}

double UtilCode::Sigma(int level, int power) {
    const double n = level;
    // Computed in double, so a large level does not overflow int; level 4 gives 10 here and 30 for
    // squares.
    if (power == 1) return n * (n + 1) / 2;
    if (power == 2) return n * (n + 1) * (2 * n + 1) / 6;
    return 0;
}

float UtilCode::GetGaussianRandom(float mean, float stdDev) {
    float u1 = engine::Random::Value();
    const float u2 = engine::Random::Value();
    if (u1 <= 0) u1 = std::numeric_limits<float>::min(); // log(0) has no value
    // The Box-Muller transform turns two uniform draws into one normal value. With u1 raised from
    // 0 to the smallest normal float, the square root is about 13.2, so the result stays finite.
    const float z = std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * engine::math::kPi * u2);
    return z * stdDev + mean;
}

engine::Color UtilCode::HexCodeToColor(std::string_view hexCode) {
    const engine::Color none(0, 0, 0, 0);
    if (hexCode.empty()) return none;
    // Without '#' the text is only tried as a name, so "ff0000" gives no colour.
    if (hexCode[0] != '#') {
        const std::string lower = engine::ToLowerAscii(hexCode);
        for (const auto& n : kNamedColors)
            if (lower == n.name) return n.color;
        return none;
    }
    const std::string_view digits = hexCode.substr(1);
    std::vector<int> v;
    for (char c : digits) {
        auto d = HexDigit(c);
        if (!d) return none;
        v.push_back(*d);
    }
    // Alpha starts at 1, so three or six digits give an opaque colour.
    float parts[4] = {0, 0, 0, 1};
    if (v.size() == 3 || v.size() == 4) {
        // Times 17 doubles a digit: in "#f80" the 8 becomes hex 88, which is 136, or about 0.533.
        for (size_t i = 0; i < v.size(); ++i)
            parts[i] = static_cast<float>(v[i] * 17) / 255.0f;
    } else if (v.size() == 6 || v.size() == 8) {
        for (size_t i = 0; i < v.size() / 2; ++i)
            parts[i] = static_cast<float>(v[2 * i] * 16 + v[2 * i + 1]) / 255.0f;
    } else {
        return none;
    }
    return engine::Color(parts[0], parts[1], parts[2], parts[3]);
}

} // namespace game
