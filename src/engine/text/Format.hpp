#pragma once
// Composite format strings with numbered placeholders: "{0}", "{1:D2}",
// "{0:N0}", "{0,5}", with "{{" and "}}" for literal braces. Numbers are written
// in the invariant culture ("." decimals, "," thousands).
//
// Standard formats: D[k] (integer, zero-padded to k digits), N[k] (k decimals,
// grouped thousands; N alone is N2), F[k] (k decimals; F alone is F2), X[k]
// (hexadecimal), P[k] (percent), G (shortest). Custom patterns of '0', '#',
// ',' and '.' ("0.0", "#,##0", "0.##") are supported too. Enumeration values
// format as their member name, or with D as their number.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/text/EnumNames.hpp"

namespace engine {

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Text, Bool, Enum };

    FormatArg(bool v) : _kind(Kind::Bool), _i(v) {}
    FormatArg(char c) : _kind(Kind::Text), _s(1, c) {}
    template <class T, std::enable_if_t<
                           std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char>, int> = 0>
    FormatArg(T v) : _kind(Kind::Signed), _i(static_cast<int64_t>(v)) {}
    template <
        class T,
        std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) : _kind(Kind::Unsigned), _u(static_cast<uint64_t>(v)) {}
    FormatArg(float v) : _kind(Kind::Float), _d(v) {}
    FormatArg(double v) : _kind(Kind::Double), _d(v) {}
    FormatArg(const char* s) : _kind(Kind::Text), _s(s ? s : "") {}
    FormatArg(std::string_view s) : _kind(Kind::Text), _s(s) {}
    FormatArg(const std::string& s) : _kind(Kind::Text), _s(s) {}
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    FormatArg(E e)
        : _kind(Kind::Enum), _i(static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(e))),
          _s(EnumToString(e)) {}

    // Writes the value with a format string (the part after ':'), may be empty.
    std::string ToString(std::string_view format) const;

private:
    Kind _kind;
    int64_t _i = 0;
    uint64_t _u = 0;
    double _d = 0;
    std::string _s;
};

// Formats `format` with the arguments. A placeholder whose index has no
// argument, or an unbalanced brace, throws std::invalid_argument (as the
// platform's formatter fails on a bad format).
std::string FormatWith(std::string_view format, const std::vector<FormatArg>& args);

template <class... Args> std::string Format(std::string_view format, const Args&... args) {
    return FormatWith(format, std::vector<FormatArg>{FormatArg(args)...});
}

// Individual number writers, invariant culture.
std::string FormatNumber(double value, std::string_view format);
std::string FormatInteger(int64_t value, std::string_view format);
// Shortest text that reads back as the same float ("0.1", "1.5", "3").
std::string FloatToString(float value);
std::string DoubleToString(double value);

} // namespace engine
