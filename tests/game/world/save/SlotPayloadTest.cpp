// The slot payload writers spell their text as the JSON library's compact
// dump of the same value.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/world/stage/save/SlotPayload.hpp"

namespace {

using Counts = std::vector<std::pair<std::string, int64_t>>;

// The object as a tree filled name by name, dumped.
std::string TreeText(const Counts& counts) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [name, count] : counts)
        doc[name] = count;
    return doc.dump();
}

std::string WrittenText(const Counts& counts) {
    return game::SlotPayload::CountsText(
        counts, [](const auto& e) { return e.first; }, [](const auto& e) { return e.second; });
}

TEST(SlotPayloadTest, CountsByNameAreTheTreeDumpedWhateverTheNamesAndCounts) {
    const int64_t most = std::numeric_limits<int64_t>::max();
    const int64_t least = std::numeric_limits<int64_t>::min();
    const std::vector<Counts> cases = {
        {},
        {{"TOMATO", 3}, {"CORN", 0}},
        // A name given twice keeps its first place and takes its last count.
        {{"TOMATO", 3}, {"CORN", 1}, {"TOMATO", 7}, {"", 2}, {"CORN", -4}, {"", 5}},
        {{"7", most}, {"WHEAT", least}, {"FLOUR", -1}},
        // Names that need escapes, or are not ASCII.
        {{"a\"b", 1},
         {"back\\slash", 2},
         {std::string("tab\tnul", 7) + std::string(1, '\0'), 3},
         {"\x7f", 4},
         {"\xeb\x86\x8d\xec\x9e\xa5", 5}},
    };
    for (const Counts& counts : cases) {
        const std::string tree = TreeText(counts);
        SCOPED_TRACE(tree);
        EXPECT_EQ(WrittenText(counts), tree);
    }
}

} // namespace
