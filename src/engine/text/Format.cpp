/*
 * Expands numbered placeholders and writes numbers in fixed, grouped, hexadecimal, exponent,
 * percent, custom and shortest form. FormatWith cuts each placeholder into index, width and
 * format, and FormatArg::ToString sends the value to FormatInteger or FormatFloating by its kind.
 * Those two pass formats to each other: whole-number formats go to the integer side, patterns and
 * exponents to the floating side. FixedParts does the rounding for fixed, grouped and custom
 * output. No state is kept between calls, and a bad format throws std::invalid_argument.
 */
#include "engine/text/Format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/text/Parse.hpp"

namespace engine {
namespace {

// Takes digits only, because a sign would be counted as a digit; callers add it afterwards. In
// "1234567" a comma follows the 1 (6 digits left) and the 4 (3 left), giving "1,234,567".
std::string GroupThousands(std::string_view digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[i]);
        const size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return out;
}

// |value| rounded half away from zero to `decimals` places, as integer digits
// and fraction digits.
void FixedParts(double value, int decimals, std::string& intDigits, std::string& fracDigits) {
    // The sign is dropped here, and callers put it back once they know whether the rounded digits
    // are all zero.
    value = std::fabs(value);
    // Three guard digits from the exactly rounded conversion, then our own rounding.
    const int guard = 3;
    // A finite double has at most 309 digits before the point, so the text fits with its point and
    // terminator.
    std::vector<char> buf(400 + decimals + guard);
    std::snprintf(buf.data(), buf.size(), "%.*f", decimals + guard, value);
    std::string s(buf.data());
    auto dot = s.find('.');
    std::string ip = s.substr(0, dot);
    std::string fp = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    fp.resize(decimals + guard, '0');
    // The first guard digit decides. 2.5 to 0 places is printed "2.500" and becomes 3, and 1.005
    // to 2 places is printed "1.00500" and becomes 1.01, although the stored double is slightly
    // below 1.005.
    bool roundUp = fp[decimals] >= '5';
    std::string digits = ip + fp.substr(0, decimals);
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        // Carries through trailing nines. 9.995 to 2 places gives digits "999" and rounds up to
        // "000"; the carry then runs off the front and a 1 is inserted, giving "1000".
        while (i >= 0) {
            if (digits[i] == '9') {
                digits[i] = '0';
                --i;
            } else {
                ++digits[i];
                break;
            }
        }
        if (i < 0) digits.insert(digits.begin(), '1');
    }
    // Split from the right, since a carry may have lengthened the integer part: "1000" with 2
    // decimals is "10" and "00".
    intDigits = digits.substr(0, digits.size() - decimals);
    fracDigits = digits.substr(digits.size() - decimals);
    // Drop leading zeros but keep one.
    size_t nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? "0" : intDigits.substr(nz);
}

// Lets callers drop the minus when rounding leaves nothing, so -0.001 as F2 is "0.00". Empty
// strings count as zero.
bool IsZeroDigits(const std::string& a, const std::string& b) {
    return a.find_first_not_of('0') == std::string::npos && b.find_first_not_of('0') == std::string::npos;
}

// A letter alone takes the fallback; otherwise the number must be 0 to 99.
int PrecisionOf(std::string_view format, int fallback) {
    if (format.size() <= 1) return fallback;
    auto p = ParseInt(format.substr(1));
    if (!p || *p < 0 || *p > 99) throw std::invalid_argument("bad format precision: " + std::string(format));
    return *p;
}

std::string CustomPattern(double value, std::string_view pattern) {
    // Section handling (";") is not needed by the game; the first section serves all.
    auto semi = pattern.find(';');
    if (semi != std::string_view::npos) pattern = pattern.substr(0, semi);
    auto dot = pattern.find('.');
    std::string_view ipat = pattern.substr(0, dot);
    std::string_view fpat = dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
    int minInt = 0;
    bool group = false;
    std::string prefix, suffix;
    bool seenDigit = false;
    // Literals before the first digit placeholder become the prefix, later ones the suffix. A
    // comma anywhere in this part turns grouping on.
    for (char c : ipat) {
        if (c == '0') {
            ++minInt;
            seenDigit = true;
        } else if (c == '#') {
            seenDigit = true;
        } else if (c == ',') {
            group = true;
        } else {
            (seenDigit ? suffix : prefix).push_back(c);
        }
    }
    int minFrac = 0, maxFrac = 0;
    std::string fracSuffix;
    // '0' forces a decimal and '#' allows one. "0.0#" gives at least 1 and at most 2: 2 becomes
    // "2.0" and 3.14159 becomes "3.14". A '%' is a plain literal and does not scale the value.
    for (char c : fpat) {
        if (c == '0') {
            ++minFrac;
            ++maxFrac;
        } else if (c == '#') {
            ++maxFrac;
        } else {
            fracSuffix.push_back(c);
        }
    }
    std::string id, fd;
    FixedParts(value, maxFrac, id, fd);
    while (static_cast<int>(fd.size()) > minFrac && !fd.empty() && fd.back() == '0')
        fd.pop_back();
    // Without a '0' before the point a zero integer part vanishes, so 0.5 with "#.##" is ".5".
    if (id == "0" && minInt == 0) id.clear();
    while (static_cast<int>(id.size()) < minInt)
        id.insert(id.begin(), '0');
    std::string out = prefix;
    if (value < 0 && !IsZeroDigits(id, fd)) out.insert(out.begin(), '-');
    // Padding zeros are already in place and are grouped too: 5 with "0,000" gives "0,005".
    out += group ? GroupThousands(id) : id;
    if (!fd.empty()) out += "." + fd;
    out += suffix + fracSuffix;
    return out;
}

std::string ShortestDouble(double v, bool isFloat) {
    // These have no exponent for the code below to read, so they must leave first.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::to_chars_result r;
    // The cast back to float matters: as a double, 0.1f would need many more digits than "0.1" to
    // read back.
    if (isFloat)
        r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::scientific);
    else
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, r.ptr);
    auto e = sci.find('e');
    int exp = std::stoi(sci.substr(e + 1));
    const int limit = isFloat ? 7 : 15;
    // Very large and very small values keep the exponent form, which also keeps the fixed text
    // below short enough for buf. As floats, 1234567 (exponent 6) stays fixed and 10000000
    // (exponent 7) becomes "1E+07".
    if (exp >= limit || exp < -5) {
        std::string mant = sci.substr(0, e);
        char sign = exp < 0 ? '-' : '+';
        int ae = std::abs(exp);
        std::string es = std::to_string(ae);
        if (es.size() < 2) es.insert(es.begin(), '0');
        return mant + "E" + sign + es;
    }
    if (isFloat)
        r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::fixed);
    else
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    if (s == "-0") s = "-0";
    return s;
}

std::string FormatFloating(double value, std::string_view format, bool isFloat) {
    if (format.empty() || format == "G" || format == "g" || format == "R" || format == "r")
        return ShortestDouble(value, isFloat);
    const char kind = format[0];
    switch (kind) {
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
        const int k = PrecisionOf(format, 2);
        std::string id, fd;
        FixedParts(value, k, id, fd);
        std::string out;
        if (value < 0 && !IsZeroDigits(id, fd)) out = "-";
        out += (kind == 'N' || kind == 'n') ? GroupThousands(id) : id;
        if (k > 0) out += "." + fd;
        return out;
    }
    case 'P':
    case 'p': {
        const int k = PrecisionOf(format, 2);
        std::string f = "N" + std::to_string(k);
        // The percent form reuses N for rounding and grouping: 12.5 as P0 is 1250 and gives "1,250
        // %".
        return FormatFloating(value * 100.0, f, false) + " %";
    }
    case 'D':
    case 'd':
    case 'X':
    case 'x':
        // Fractions are cut toward zero, so -2.9 as D gives "-2". The value must fit in int64_t.
        return FormatInteger(static_cast<int64_t>(std::trunc(value)), format);
    case 'E':
    case 'e': {
        const int k = PrecisionOf(format, 6);
        char buf[128];
        std::snprintf(buf, sizeof buf, "%.*e", k, value);
        std::string s(buf);
        auto e = s.find('e');
        std::string mant = s.substr(0, e);
        int exp = std::stoi(s.substr(e + 1));
        std::string es = std::to_string(std::abs(exp));
        // The exponent gets at least three digits: 1234.5 as E2 gives "1.23E+003".
        while (es.size() < 3)
            es.insert(es.begin(), '0');
        return mant + (kind == 'E' ? "E" : "e") + (exp < 0 ? "-" : "+") + es;
    }
    default:
        return CustomPattern(value, format);
    }
}

} // namespace

std::string FormatInteger(int64_t value, std::string_view format) {
    if (format.empty() || format == "G" || format == "g") return std::to_string(value);
    const char kind = format[0];
    switch (kind) {
    case 'D':
    case 'd': {
        const int k = PrecisionOf(format, 0);
        const bool neg = value < 0;
        // Negated as unsigned, because the smallest int64_t has no positive counterpart in its own
        // type.
        uint64_t mag = neg ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        std::string digits = std::to_string(mag);
        // The width counts digits without the sign: -5 as D3 is "-005".
        while (static_cast<int>(digits.size()) < k)
            digits.insert(digits.begin(), '0');
        return neg ? "-" + digits : digits;
    }
    case 'X':
    case 'x': {
        const int k = PrecisionOf(format, 0);
        char buf[32];
        // Negative values show their 64-bit two's complement, so -1 gives sixteen F digits.
        std::snprintf(buf, sizeof buf, kind == 'X' ? "%llX" : "%llx",
                      static_cast<unsigned long long>(static_cast<uint64_t>(value)));
        std::string s(buf);
        while (static_cast<int>(s.size()) < k)
            s.insert(s.begin(), '0');
        return s;
    }
    case 'N':
    case 'n':
    case 'F':
    case 'f': {
        const int k = PrecisionOf(format, 2);
        const bool neg = value < 0;
        uint64_t mag = neg ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        // Digits come straight from the integer, so large values stay exact; a double is exact
        // only up to 2^53.
        std::string digits = std::to_string(mag);
        std::string out = neg ? "-" : "";
        out += (kind == 'N' || kind == 'n') ? GroupThousands(digits) : digits;
        if (k > 0) out += "." + std::string(k, '0');
        return out;
    }
    default:
        // No endless loop: FormatFloating only returns D and X formats, which are handled above.
        return FormatFloating(static_cast<double>(value), format, false);
    }
}

std::string FormatNumber(double value, std::string_view format) {
    return FormatFloating(value, format, false);
}
std::string FloatToString(float value) {
    return ShortestDouble(value, true);
}
std::string DoubleToString(double value) {
    return ShortestDouble(value, false);
}

std::string FormatArg::ToString(std::string_view format) const {
    switch (_kind) {
    case Kind::Signed:
        return FormatInteger(_i, format);
    case Kind::Unsigned:
        // Such values do not fit in int64_t. Only X is applied here; with other formats the plain
        // digits are written.
        if (_u > static_cast<uint64_t>(INT64_MAX)) {
            if (!format.empty() && (format[0] == 'X' || format[0] == 'x')) {
                char buf[32];
                std::snprintf(buf, sizeof buf, format[0] == 'X' ? "%llX" : "%llx",
                              static_cast<unsigned long long>(_u));
                std::string s(buf);
                const int k = PrecisionOf(format, 0);
                while (static_cast<int>(s.size()) < k)
                    s.insert(s.begin(), '0');
                return s;
            }
            return std::to_string(_u);
        }
        return FormatInteger(static_cast<int64_t>(_u), format);
    case Kind::Float:
        return FormatFloating(_d, format, true);
    case Kind::Double:
        return FormatFloating(_d, format, false);
    case Kind::Text:
        return _s;
    case Kind::Bool:
        return _i ? "True" : "False";
    case Kind::Enum:
        if (!format.empty() && (format[0] == 'D' || format[0] == 'd' || format[0] == 'X' || format[0] == 'x'))
            return FormatInteger(_i, format);
        return _s;
    }
    return {};
}

std::string FormatWith(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out.push_back('{');
                ++i;
                continue;
            }
            auto close = format.find('}', i);
            if (close == std::string_view::npos)
                throw std::invalid_argument("format string has an unclosed '{': " + std::string(format));
            std::string_view spec = format.substr(i + 1, close - i - 1);
            std::string_view fmt;
            // The colon is cut off first, so the comma in "{0:#,##0}" belongs to the pattern and
            // is not read as an alignment.
            auto colon = spec.find(':');
            if (colon != std::string_view::npos) {
                fmt = spec.substr(colon + 1);
                spec = spec.substr(0, colon);
            }
            int align = 0;
            auto comma = spec.find(',');
            if (comma != std::string_view::npos) {
                auto a = ParseInt(spec.substr(comma + 1));
                if (!a) throw std::invalid_argument("bad alignment in format: " + std::string(format));
                align = *a;
                spec = spec.substr(0, comma);
            }
            auto index = ParseInt(spec);
            if (!index || *index < 0 || *index >= static_cast<int>(args.size()))
                throw std::invalid_argument("format placeholder {" + std::string(spec) +
                                            "} has no argument: " + std::string(format));
            std::string text = args[*index].ToString(fmt);
            // A positive width pads on the left and a negative one on the right: 42 with "{0,5}"
            // gets three spaces in front. Longer text is not cut, and width counts bytes.
            const int width = std::abs(align);
            if (static_cast<int>(text.size()) < width) {
                std::string pad(width - text.size(), ' ');
                text = align > 0 ? pad + text : text + pad;
            }
            out += text;
            // The loop's own step then passes the closing brace, so it is not taken for an
            // unmatched one. "{{{0}}}" with 5 thus gives "{5}".
            i = close;
        } else if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                ++i;
                continue;
            }
            throw std::invalid_argument("format string has an unmatched '}': " + std::string(format));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace engine
