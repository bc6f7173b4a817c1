#pragma once
// Reading a world save slot's payload. Every slot reader goes through these,
// so a damaged slot is bounded the same way everywhere: the text within the
// saved-text limits (size, nesting), counts read as 64-bit numbers and held
// to what the game can hold, and every complaint one short log line that
// names the slot.
//
//   auto doc = SlotPayload::Parse(payload, SaveKey());   // nothing: logged, start empty
//   if (auto n = SlotPayload::Count(doc->at("TOMATO"), kMaxSavedGoodsPerKind, SaveKey(), "TOMATO")) ...
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game::SlotPayload {

// The payload parsed, or nothing when it is past the limits or not JSON
// (an error names the slot and why).
std::optional<nlohmann::ordered_json> Parse(const std::string& payload, const std::string& slot);

// A saved count from 0 to `most`: a negative count reads as 0 and a larger
// one as `most` (each logged); nothing when the value is not an integer
// (logged). `what` names the entry in the log ("TOMATO", "amount 3").
std::optional<int> Count(const nlohmann::ordered_json& value, int64_t most, const std::string& slot,
                         std::string_view what);

// A short quotation of a value for a log line.
std::string Quote(const nlohmann::ordered_json& value);

} // namespace game::SlotPayload
