#include "game/world/stage/save/SlotPayload.hpp"

#include <charconv>

#include "engine/core/Log.hpp"
#include "engine/storage/SavedText.hpp"
#include "engine/text/Format.hpp"

namespace game::SlotPayload {

std::optional<nlohmann::ordered_json> Parse(const std::string& payload, const std::string& slot) {
    std::string error;
    auto doc = engine::ParseSavedJson<nlohmann::ordered_json>(payload, error);
    if (!doc)
        engine::Log::Error("[Save] the slot " + slot + " cannot be read (" + error + "); it starts empty");
    return doc;
}

std::optional<int> Count(const nlohmann::ordered_json& value, int64_t most, const std::string& slot,
                         std::string_view what) {
    if (!value.is_number_integer()) {
        engine::Log::Error(engine::Format("[Save] the slot {0} has an unreadable {1} ({2}); it is skipped",
                                          slot, what, Quote(value)));
        return std::nullopt;
    }
    // Read wide: a 32-bit read of 3000000000 would wrap to a negative count.
    const int64_t count =
        value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
            ? INT64_MAX
            : value.get<int64_t>();
    if (count >= 0 && count <= most) return static_cast<int>(count);
    const int64_t used = count < 0 ? 0 : most;
    engine::Log::Error(
        engine::Format("[Save] the slot {0} holds {1} {2}; {3} is used", slot, count, what, used));
    return static_cast<int>(used);
}

std::string Quote(const nlohmann::ordered_json& value) {
    // Within the saved-text limits, so the dump is bounded as well.
    return "'" + engine::Excerpt(value.dump()) + "'";
}

void AppendNumber(std::string& out, int64_t number) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, static_cast<size_t>(result.ptr - buffer));
}

void AppendQuoted(std::string& out, std::string_view text) {
    // Names of kinds are plain words; anything that needs an escape is
    // written by the library itself.
    for (const unsigned char c : text)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
            out += nlohmann::ordered_json(std::string(text)).dump();
            return;
        }
    out += '"';
    out += text;
    out += '"';
}

} // namespace game::SlotPayload
