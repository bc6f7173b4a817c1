#pragma once
// The save time stored with every save ("LastSaveTime"): the local date and
// time in the invariant culture's general pattern, MM/dd/yyyy HH:mm:ss
// (12/20/2026 06:30:05), and its reading back for comparing two saves.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class SaveTime {
public:
    static std::string Format(const std::tm& local);
    // Seconds since 0001-01-01 00:00:00 of the written calendar time, or
    // nothing when the text is no date-time. Accepts one- or two-digit
    // month, day and time fields, and a date without a time (midnight).
    static std::optional<int64_t> Parse(std::string_view text);
    // As Parse, with a text that does not read as a date-time counting as the
    // earliest date-time (0).
    static int64_t ParseOrEarliest(std::string_view text) { return Parse(text).value_or(0); }
};

} // namespace game
