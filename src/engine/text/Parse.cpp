#include "engine/text/Parse.hpp"

#include <cctype>
#include <charconv>
#include <cmath>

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

template <class T> std::optional<T> ParseFloating(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    std::string s(text);
    if (s[0] == '+') s.erase(0, 1);
    if (s.empty()) return std::nullopt;
    // Only plain decimal notation with an optional exponent; no hex, no nan words.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return std::nullopt;
    T value{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) return std::nullopt;
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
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
