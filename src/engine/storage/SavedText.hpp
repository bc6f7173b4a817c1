#pragma once
// Bounds for every reader of saved text (the save document, world save
// slots, stored JSON values). A saved text comes from a file that a crash,
// a full disk or a hand edit may have damaged, so it is measured before it
// is parsed: a text past the size limit, or nested deeper than the depth
// limit, is unreadable and is never handed to the JSON parser, whose
// reading and writing of nested values would otherwise run the stack out.
//
//   std::string error;
//   auto doc = engine::ParseSavedJson<nlohmann::json>(payload, error);
//   if (!doc) Log::Error("... " + error);          // error is short
//
// Error texts quote at most a short excerpt of what they name.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct SavedTextLimits {
    // A sound save is a few kilobytes; this leaves room for far larger games.
    size_t maxBytes = size_t{4} << 20;
    // Arrays and objects inside each other; the deepest sound save has 4.
    int maxDepth = 32;
};

// Nothing when the text is within the limits, otherwise why it is not.
std::optional<std::string> CheckSavedText(std::string_view text, const SavedTextLimits& limits = {});

// At most `max` characters of the text, with "..." when it was cut.
std::string Excerpt(std::string_view text, size_t max = 40);

// The parsed text, or nothing with `error` set: past the limits or not JSON.
template <class Json>
std::optional<Json> ParseSavedJson(std::string_view text, std::string& error,
                                   const SavedTextLimits& limits = {}) {
    if (auto bad = CheckSavedText(text, limits)) {
        error = *bad;
        return std::nullopt;
    }
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        error = "not JSON: '" + Excerpt(text) + "'";
        return std::nullopt;
    }
    return parsed;
}

} // namespace engine
