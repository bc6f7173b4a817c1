#include "engine/text/Parse.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

template <class T> std::optional<T> ParseIntegral(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    bool neg = false;
    if (text[0] == '+' || text[0] == '-') {
        neg = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // Parse with the sign so that the minimum value parses.
    std::string s = neg ? "-" + std::string(text) : std::string(text);
    T value{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Plain decimal notation: an optional sign, digits with an optional fraction
// (at least one digit in all), an optional exponent with its own optional
// sign. No hex, no nan or infinity words, no second sign.
bool IsDecimalNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

// Whether a valid decimal text that the type cannot hold is too large (true)
// or too small (false): the power of ten of its first significant digit.
bool IsBeyondLargest(std::string_view s) {
    long long order = 0;
    bool seenSignificant = false;
    bool inFraction = false;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        if (s[i] == '.') {
            inFraction = true;
            continue;
        }
        if (!seenSignificant && s[i] != '0') {
            seenSignificant = true;
            if (inFraction) --order;
            continue;
        }
        if (seenSignificant && !inFraction) ++order;
        if (!seenSignificant && inFraction) --order;
    }
    if (!seenSignificant) return false;
    if (i < s.size()) {
        long long exp = 0;
        bool negative = false;
        ++i;
        if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
        for (; i < s.size(); ++i)
            exp = std::min<long long>(exp * 10 + (s[i] - '0'), 1000000000);
        order += negative ? -exp : exp;
    }
    return order > 0;
}

// A number beyond the type's range saturates at its largest finite value; one
// too small for it reads as zero. Both keep their sign.
template <class T> std::optional<T> ParseFloating(std::string_view text) {
    text = Trim(text);
    if (!IsDecimalNumber(text)) return std::nullopt;
    const bool negative = text[0] == '-';
    if (text[0] == '+') text.remove_prefix(1);
    T value{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        const T magnitude = IsBeyondLargest(text) ? std::numeric_limits<T>::max() : T(0);
        return negative ? -magnitude : magnitude;
    }
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    if (std::isinf(value)) return negative ? -std::numeric_limits<T>::max() : std::numeric_limits<T>::max();
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}
} // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<int32_t> ParseInt(std::string_view text) {
    return ParseIntegral<int32_t>(text);
}
std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseIntegral<int64_t>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    return ParseFloating<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return ParseFloating<double>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
    std::string t = ToLowerAscii(Trim(text));
    if (t == "true") return true;
    if (t == "false") return false;
    return std::nullopt;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace engine
