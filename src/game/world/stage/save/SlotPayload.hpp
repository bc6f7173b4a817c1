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
#include <iterator>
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

// Writing. Each writer gives the compact text the library's dump gives for
// the same JSON value, without building it first.

// A JSON object of counts by name ("{\"TOMATO\":3,\"CORN\":0}"), as one
// filled name by name holds them: in the order the names first come, a name
// given twice holding its last count. `nameOf(entry)` and `countOf(entry)`
// read an entry.
template <class Entries, class NameOf, class CountOf>
std::string CountsText(const Entries& entries, NameOf nameOf, CountOf countOf);

// The pieces the writers are made of.
void AppendNumber(std::string& out, int64_t number);
// A quoted JSON text (escaped as the library escapes it).
void AppendQuoted(std::string& out, std::string_view text);

template <class Entries, class NameOf, class CountOf>
std::string CountsText(const Entries& entries, NameOf nameOf, CountOf countOf) {
    std::string out = "{";
    for (auto it = std::begin(entries); it != std::end(entries); ++it) {
        const auto name = nameOf(*it);
        bool seen = false;
        for (auto before = std::begin(entries); before != it && !seen; ++before)
            seen = nameOf(*before) == name;
        if (seen) continue;
        auto count = countOf(*it);
        for (auto later = std::next(it); later != std::end(entries); ++later)
            if (nameOf(*later) == name) count = countOf(*later);
        if (out.size() > 1) out += ',';
        AppendQuoted(out, name);
        out += ':';
        AppendNumber(out, static_cast<int64_t>(count));
    }
    out += '}';
    return out;
}

} // namespace game::SlotPayload
