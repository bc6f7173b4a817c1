// The world save slots' records: written as the JSON library's compact dump
// of the same value, read back alike, and repaired value by value with one
// line naming the slot's key, the member, what was there and what is used.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/world/stage/save/SlotKey.hpp"
#include "game/world/stage/save/SlotRecords.hpp"

using namespace game;

namespace {

// Counts under any name, for names a kind could never have.
struct NamedCounts {
    // A vector of pairs rather than a map, so the names keep the order in which they were given.
    std::vector<std::pair<std::string, int64_t>> Counts;
    static bool Known(const std::string&) { return true; }
    // Hands the member, its name check and its value check to the visitor F. With no value check
    // even the smallest 64-bit count is allowed.
    template <class F> static void Fields(F& f) {
        f.Counts(&NamedCounts::Counts, &NamedCounts::Known, SaveCheck::None{});
    }
};

// Joins repairs and reset parts, one per line, so a test can search them all at once. The unknown
// kinds are a separate list and are not included.
std::string Lines(const ReadReport& report) {
    std::string out;
    for (const auto& line : report.repairs)
        out += line + "\n";
    for (const auto& line : report.resetParts)
        out += line + "\n";
    return out;
}

} // namespace

// The expected keys are written out in full, because a changed spelling would no longer find the
// slots of existing saves. The order differs by kind: Factory puts the item before the stage,
// Stack puts the stage before the item.
TEST(SlotRecordsTest, TheKeysAreSpelledAsTheSavesHoldThem) {
    EXPECT_EQ(SlotKey::Player(10000), "Player_10000");
    EXPECT_EQ(SlotKey::Counter(20000), "Counter_20000");
    EXPECT_EQ(SlotKey::MoneyStack(10000), "MoneyStack_10000");
    EXPECT_EQ(SlotKey::Factory(ITEM_TYPE::KETCHUP, 10000), "Factory_KETCHUP_10000");
    EXPECT_EQ(SlotKey::Stack(30000, ITEM_TYPE::PINEAPPLE_JUICE), "Stack_30000_PINEAPPLE_JUICE");
}

TEST(SlotRecordsTest, EachPayloadIsTheTreeDumpedAndReadsBackAsItWas) {
    GoodsSaveInfo goods;
    goods.Set(ITEM_TYPE::TOMATO, 3);
    goods.Set(ITEM_TYPE::CORN, 1);
    goods.Set(ITEM_TYPE::TOMATO, 7); // a kind given twice keeps its first place and takes its last count
    goods.Set(ITEM_TYPE::WOOL, 0);
    EXPECT_EQ(SaveRecord::Write(goods), R"({"TOMATO":7,"CORN":1,"WOOL":0})");
    // The dumped tree is the reference for the direct writer, which has to match it character for
    // character.
    EXPECT_EQ(SaveRecord::Write(goods), SaveRecord::WriteTree(goods).dump());
    // The last amount is the largest a 32-bit int can hold, so the upper end of the range must
    // survive the round trip.
    const MoneyStackSaveInfo money{{5, 5, 12, std::numeric_limits<int32_t>::max()}};
    EXPECT_EQ(SaveRecord::Write(money), "[5,5,12,2147483647]");
    EXPECT_EQ(SaveRecord::Write(MoneyStackSaveInfo{}), "[]");
    const FactorySaveInfo factory{7, 1767225600};
    EXPECT_EQ(SaveRecord::Write(factory), R"({"Placed":7,"LastTime":1767225600})");
    EXPECT_EQ(SaveRecord::Write(StackSaveInfo{20}), "20");
    EXPECT_EQ(SaveRecord::Write(GoodsSaveInfo{}), "{}");

    // One report is shared by all the reads below, so the single Clean() check after them covers
    // each record kind.
    ReadReport report;
    GoodsSaveInfo goodsRead;
    ASSERT_TRUE(SaveRecord::Read(SaveRecord::Write(goods), goodsRead, "Player_10000", report));
    EXPECT_EQ(goodsRead.Counts, goods.Counts);
    MoneyStackSaveInfo moneyRead;
    ASSERT_TRUE(SaveRecord::Read(SaveRecord::Write(money), moneyRead, "MoneyStack_10000", report));
    EXPECT_EQ(moneyRead.Amounts, money.Amounts);
    FactorySaveInfo factoryRead;
    ASSERT_TRUE(SaveRecord::Read(SaveRecord::Write(factory), factoryRead, "Factory_KETCHUP_10000", report));
    EXPECT_EQ(factoryRead.Placed, 7);
    EXPECT_EQ(factoryRead.LastTime, 1767225600);
    StackSaveInfo stackRead;
    ASSERT_TRUE(SaveRecord::Read("20", stackRead, "Stack_10000_TOMATO", report));
    EXPECT_EQ(stackRead.Count, 20);
    EXPECT_TRUE(report.Clean()) << Lines(report);

    // Names that need escapes, or are not ASCII, are written as the library writes them.
    const NamedCounts named{{{"a\"b", 1},
                             {"back\\slash", 2},
                             {std::string("tab\tnul", 7) + std::string(1, '\0'), 3},
                             {"\x7f", 4},
                             {"\xeb\x86\x8d\xec\x9e\xa5", std::numeric_limits<int64_t>::min()}}};
    EXPECT_EQ(SaveRecord::Write(named), SaveRecord::WriteTree(named).dump());
}

TEST(SlotRecordsTest, DamagedPayloadsAreRepairedValueByValue) {
    // A count that is a number is moved to the nearest bound: -3 becomes 0 and 5000 becomes 1000.
    // A value that is no integer becomes 0, and a kind that is not known is dropped.
    const struct {
        const char* payload;
        const char* line;
    } goodsCases[] = {
        {R"({"TOMATO":-3})", "Player_10000.TOMATO: -3 is out of range; 0 is used"},
        {R"({"TOMATO":5000})", "Player_10000.TOMATO: 5000 is out of range; 1000 is used"},
        {R"({"TOMATO":"3"})", "Player_10000.TOMATO: '\"3\"' is not an integer; 0 is used"},
        {R"({"TOMATO":null})", "Player_10000.TOMATO: null; 0 is used"},
        {R"({"CAKE":2})", "Player_10000.CAKE: a kind this game's data does not have; it is left out"},
        {"[3]", "Player_10000: '[3]' is not an object of counts; none is used"},
        {"{", "Player_10000 (not JSON"},
    };
    for (const auto& c : goodsCases) {
        SCOPED_TRACE(c.payload);
        ReadReport report;
        GoodsSaveInfo info;
        SaveRecord::Read(c.payload, info, "Player_10000", report);
        // Searched as a part of the text, because a row may give only the beginning of its line,
        // as the one for broken JSON does.
        EXPECT_NE(Lines(report).find(c.line), std::string::npos) << Lines(report);
        // Whatever the damage was, a count that is kept must lie within the bounds.
        for (const auto& entry : info.Counts)
            EXPECT_TRUE(entry.second >= 0 && entry.second <= kMaxSavedGoodsPerKind);
    }
    ReadReport unknown;
    GoodsSaveInfo cake;
    // The kind that is not known must not cost its neighbour: CAKE is listed as unknown while CORN
    // keeps its 4.
    SaveRecord::Read(R"({"CAKE":2,"CORN":4})", cake, "Player_10000", unknown);
    EXPECT_EQ(unknown.unknown, std::vector<std::string>{"item CAKE"});
    EXPECT_EQ(cake.Counts, (std::vector<std::pair<ITEM_TYPE, int>>{{ITEM_TYPE::CORN, 4}}));

    ReadReport report;
    MoneyStackSaveInfo money;
    // Amounts are left out rather than replaced, so only 5 and 7 remain. 2147483648 is one more
    // than a 32-bit int can hold. The index in each line is the position in the payload, not in
    // the repaired list.
    SaveRecord::Read(R"([5,0,-2,"x",3.5,2147483648,7])", money, "MoneyStack_10000", report);
    EXPECT_EQ(money.Amounts, (std::vector<int>{5, 7}));
    const std::string lines = Lines(report);
    for (const char* line : {"MoneyStack_10000[1]: 0 is out of range; it is left out",
                             "MoneyStack_10000[2]: -2 is out of range; it is left out",
                             "MoneyStack_10000[3]: '\"x\"' is not an integer; it is left out",
                             "MoneyStack_10000[4]: '3.5' is not an integer; it is left out",
                             "MoneyStack_10000[5]: 2147483648 is out of range; it is left out"})
        EXPECT_NE(lines.find(line), std::string::npos) << line << "\n" << lines;

    ReadReport stackReport;
    StackSaveInfo stack;
    // This payload is a bare number, so the line names the key alone, and the value is raised to 0
    // instead of being left out.
    SaveRecord::Read("-4", stack, "Stack_10000_TOMATO", stackReport);
    EXPECT_EQ(stack.Count, 0);
    EXPECT_NE(Lines(stackReport).find("Stack_10000_TOMATO: -4 is out of range; 0 is used"),
              std::string::npos);
}
