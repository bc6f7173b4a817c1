#pragma once
// Invariant-culture parsing: leading and trailing white space allowed, an
// optional sign, '.' as the decimal separator; anything else fails.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "true" or "false" in any letter case.
std::optional<bool> ParseBool(std::string_view text);

std::string_view Trim(std::string_view text);
// ASCII lower-casing, independent of any locale (asset and sprite names).
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);

} // namespace engine
