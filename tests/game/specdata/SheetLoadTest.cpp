// Loading data sheets into tables: header reading, column shapes, the two
// kinds of bad cell, and what a missing or malformed resource does.
//
// In this order: headers, cells and row counts; bad cells (the two kinds);
// config keys; missing and malformed resources; the boot load and forced
// reloads; bool and decimal cells; doubled headers; preloaded parses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "game/specdata/SpecTables.hpp"
#include "support/MemorySheets.hpp"
#include "support/TempDir.hpp"

using namespace game;
using testsupport::Column;
using testsupport::Sheet;

namespace {

// Checks how the JSON text of a sheet becomes typed rows. Tests put document text into resources,
// a served callback hands it to the loader and counts the request, and a table loads through Load
// or on first access. Table state is static, so the fixture unloads it before and after each test.
// A number that does not parse logs an error and leaves the table empty but loaded, whereas
// structural faults and bad bool, enum or key cells throw SpecDataError and leave it unloaded.
// Later tests call the cell readers directly or load real files from a temporary folder.
class SheetLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        SheetLoader::UnloadAllTables();
        engine::Log::ClearCaptured();
        testsupport::ServeSheets([this](std::string_view name) -> std::optional<std::string> {
            // The request is counted before the lookup, so asking for a missing resource counts as
            // well.
            ++reads[std::string(name)];
            auto it = resources.find(std::string(name));
            // Returning nothing plays the part of a resource that does not exist, which the loader
            // treats differently from one with bad content.
            if (it == resources.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override {
        // The callback captures this fixture and must not stay installed after it.
        testsupport::ServeSheets({});
        SheetLoader::UnloadAllTables();
    }

    // Puts sheets into the "SpecData" resource.
    void SetSheets(const std::map<std::string, SheetJson>& sheets, const std::string& resource = "SpecData") {
        // The document is built from nothing, so a second call for the same resource drops the
        // sheets of the first.
        SheetJson collection = SheetJson::object();
        for (const auto& [name, sheet] : sheets)
            collection[name] = sheet;
        // The loader expects the sheets under the member "jsonObject" and refuses a document
        // without it.
        SheetJson doc = {{"jsonObject", collection}};
        resources[resource] = doc.dump();
    }

    // Document text by resource name. Tests that need malformed JSON write to it directly instead
    // of going through SetSheets.
    std::map<std::string, std::string> resources;
    // Number of requests by resource name; a name that was not requested reads as 0.
    std::map<std::string, int> reads;
};

// One table's load, by type, for tables of cases.
struct TableOps {
    std::string sheet;
    // Plain function pointers suffice because the lambdas in Ops capture nothing.
    void (*load)();
    bool (*loaded)();
};
// Wraps the static members of T so that tables of different types fit in one vector. The loaded
// flag sits behind a function so that it is read when asked for, after the load, and not when the
// case is built.
template <class T> TableOps Ops() {
    return {std::string(T::SheetName), [] { T::Load(false); }, [] { return T::isLoaded; }};
}

// Makes one row for each entry of types, with ids counting up from 10001. For example {"Farm",
// "farm"} gives ids 10001 and 10002, so the bad cell is in row 1. The header is a parameter
// because some cases test the header itself.
SheetJson BuildingSheet(const std::string& buildingTypeHeader, std::vector<SheetJson> types) {
    std::vector<SheetJson> ids, names, stages;
    for (size_t i = 0; i < types.size(); ++i) {
        ids.push_back(std::to_string(10001 + i));
        names.push_back("BUILDING_" + std::to_string(i));
        stages.push_back("10000");
    }
    return Sheet(
        {{"id:int", ids}, {"nameKey:string", names}, {"stage:int", stages}, {buildingTypeHeader, types}});
}

} // namespace

TEST_F(SheetLoadTest, HeadersReadTheSameWithSpacesAndWithOrWithoutEnumBrackets) {
    // The second set adds spaces and the Enum<> form, the third uses other spellings of the types
    // and a third part that is ignored. The last swaps the names of the outer columns, yet id is
    // still filled from column 0.
    const std::vector<std::vector<std::string>> headerSets = {
        {"id:int", "nameKey:string", "stage:int", "buildingType:BUILDING_TYPE"},
        {" id : int ", "nameKey :  string", " stage:int", "buildingType : Enum<BUILDING_TYPE>"},
        {"id:Int32", "nameKey:String", "stage:Int:ignored", "buildingType:Enum< BUILDING_TYPE >"},
        // Names are information only: columns fill the fields by position.
        {"buildingType:int", "whatever:string", "x:int", "id:BUILDING_TYPE"},
    };
    for (const auto& headers : headerSets) {
        SCOPED_TRACE(headers[0] + " / " + headers[3]);
        // A loaded table is not read again, so without this the later header sets would be checked
        // against the rows of the first.
        SheetLoader::UnloadAllTables();
        SetSheets({{"SpecBuilding", Sheet({{headers[0], {"10001", "10002"}},
                                           {headers[1], {"FARM_TOMATO", "STALL"}},
                                           {headers[2], {"10000", " 10000 "}},
                                           {headers[3], {"Farm", "Stall"}}})}});
        const auto& list = SpecBuilding::GetList();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0]->id, 10001);
        EXPECT_EQ(list[0]->nameKey, "FARM_TOMATO");
        EXPECT_EQ(list[0]->buildingType, BUILDING_TYPE::Farm);
        EXPECT_EQ(list[1]->stage, 10000);
        EXPECT_EQ(list[1]->buildingType, BUILDING_TYPE::Stall);
        // The lookup by key and the list share the same row objects.
        EXPECT_EQ(SpecBuilding::Find(10002), list[1]);
    }
}

TEST_F(SheetLoadTest, CellsOfEveryTypeReadAsWritten) {
    // Numbers, bools and enums accept surrounding spaces, and a plus sign is allowed. A string
    // keeps its spaces, since they may be part of the value.
    SetSheets({{"SpecShop", Sheet({{"id:int", {" -3 ", "+7"}},
                                   {"packageID:string", {"  spaced  ", nullptr}},
                                   {"purchaseType:PURCHASE_TYPE", {"IAP", " 2 "}},
                                   {"dolloar:float", {"1.5e1", " -0.25 "}},
                                   {"oneTime:bool", {"TRUE", " false "}},
                                   {"reward:REWARD_TYPE", {"CASH", "BUFF_POWER"}},
                                   {"amount:int", {"2147483647", "-2147483648"}}})}});
    const auto& list = SpecShop::GetList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->id, -3);
    EXPECT_EQ(list[1]->id, 7);
    EXPECT_EQ(list[0]->packageID, "  spaced  ");
    // A null cell is an empty string here, while in an int or enum column it is an error.
    EXPECT_EQ(list[1]->packageID, "");
    EXPECT_EQ(list[0]->purchaseType, PURCHASE_TYPE::IAP);
    // An enum cell may hold the number of a member in place of its name: " 2 " reads as CASH.
    EXPECT_EQ(list[1]->purchaseType, PURCHASE_TYPE::CASH);
    EXPECT_FLOAT_EQ(list[0]->dolloar, 15.0f);
    EXPECT_FLOAT_EQ(list[1]->dolloar, -0.25f);
    EXPECT_TRUE(list[0]->oneTime);
    EXPECT_FALSE(list[1]->oneTime);
    EXPECT_EQ(list[1]->reward, REWARD_TYPE::BUFF_POWER);
    EXPECT_EQ(list[0]->amount, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the negated literal
    // would not have type int.
    EXPECT_EQ(list[1]->amount, -2147483647 - 1);
}

TEST_F(SheetLoadTest, RowCountComesFromTheFirstColumn) {
    SetSheets(
        {{"SpecUpgrade", Sheet({{"id:int", {"1", "2", "3"}},
                                {"groupID:int", {"1", "1", "2", "9", "9"}},
                                {"parameterType:PARAMETER_TYPE",
                                 {"PLAYER_SPEED", "PLAYER_STRENGTH", "EMPLOYEE_SPEED", "junk", "junk"}}})}});
    // The id column has three cells, so rows 3 and 4 of the longer columns are never parsed and
    // "junk" does no harm. A column shorter than the first is an error instead.
    EXPECT_EQ(SpecUpgrade::GetList().size(), 3u);

    // Fewer columns than fields: the rest keep their defaults.
    SheetLoader::UnloadAllTables();
    SetSheets({{"SpecUpgrade", Sheet({{"id:int", {"4"}}})}});
    ASSERT_EQ(SpecUpgrade::GetList().size(), 1u);
    EXPECT_EQ(SpecUpgrade::GetList()[0]->groupID, 0);
}

TEST_F(SheetLoadTest, EmptySheetsLoadEmpty) {
    // Two ways to be empty: columns without cells, and a sheet without columns. Both count as
    // loaded, unlike a resource that is missing.
    SetSheets(
        {{"SpecStage", Sheet({{"id:int", {}}, {"farmName:string", {}}})}, {"STAGE", SheetJson::object()}});
    EXPECT_TRUE(SpecStage::GetList().empty());
    EXPECT_TRUE(SpecStage::isLoaded);
    EXPECT_TRUE(STAGE::GetDictionary().empty());
    EXPECT_TRUE(STAGE::isLoaded);
}

TEST_F(SheetLoadTest, BadNumberCellEmptiesOnlyItsTable) {
    struct Case {
        const char* header;
        SheetJson cell;
    };
    // These are the cells that fail as int: empty, null, trailing letters, one above the largest
    // int, a fraction, only spaces, a word and a lone sign. The last two cases use columns other
    // than the key, to show that the result does not depend on the column.
    const std::vector<Case> cases = {
        {"id:int", ""},    {"id:int", nullptr}, {"id:int", "12a"}, {"id:int", "2147483648"},
        {"id:int", "1.5"}, {"id:int", "  "},    {"cost:int", "x"}, {"money:int", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + c.cell.dump());
        SheetLoader::UnloadAllTables();
        engine::Log::ClearCaptured();
        std::vector<Column> columns = {{"id:int", {"0", "1"}},
                                       {"cost:int", {"10", "20"}},
                                       {"star:int", {"1", "1"}},
                                       {"money:int", {"5", "5"}}};
        // The bad cell replaces the one in row 1, so row 0 stays good and the log must name row 1.
        for (auto& col : columns)
            if (col.first == c.header) col.second[1] = c.cell;
        // STAGE comes from the same resource and has to keep its two rows, which shows that the
        // failure is confined to one table.
        SetSheets({{"SpecStarLevel", Sheet(columns)}, {"STAGE", Sheet({{"id:int", {"10000", "20000"}}})}});
        SpecStarLevel::Load(false);
        STAGE::Load(false);
        // The table counts as loaded although it is empty, so this failure differs from the fatal
        // kind, which leaves isLoaded false.
        EXPECT_TRUE(SpecStarLevel::isLoaded);
        EXPECT_TRUE(SpecStarLevel::GetList().empty());
        // Row 0 was valid, yet it is gone too: one bad number discards the whole table, not just
        // its own row.
        EXPECT_EQ(SpecStarLevel::Find(0), nullptr);
        EXPECT_EQ(STAGE::GetList().size(), 2u);
        // No exception is thrown for this kind of cell, so the log is the only place that tells
        // sheet, column and row.
        EXPECT_TRUE(engine::Log::Contains("A sheet value failed to parse", engine::LogLevel::Error));
        EXPECT_TRUE(engine::Log::Contains("SpecStarLevel, column", engine::LogLevel::Error));
        EXPECT_TRUE(engine::Log::Contains("row 1", engine::LogLevel::Error));
    }
    // A float column fails the same way.
    SheetLoader::UnloadAllTables();
    SetSheets({{"SpecEmployee", Sheet({{"id:int", {"1"}},
                                       {"level:int", {"1"}},
                                       {"strength:int", {"1"}},
                                       {"speed:float", {"fast"}}})}});
    // GetList starts the load itself; the bad float leaves an empty table that is marked as
    // loaded.
    EXPECT_TRUE(SpecEmployee::GetList().empty());
    EXPECT_TRUE(SpecEmployee::isLoaded);
}

TEST_F(SheetLoadTest, BadCellsThatStopTheLoadNameSheetColumnRowAndCell) {
    // Each fragment must occur somewhere in the message, so the wording around them can change
    // without breaking the test.
    struct Case {
        const char* name;
        TableOps table;
        SheetJson sheet;
        std::vector<std::string> fragments;
    };
    // Messages count columns and rows from 0: requireUnlock is the sixth column and appears as
    // column 5, and the repeated key 10001 in the third row appears as row 2. The repeat is
    // reported where the key is used again, not where it first stood.
    const std::vector<Case> cases = {
        {"empty bool",
         Ops<SpecItem>(),
         Sheet({{"id:int", {"1", "2"}},
                {"itemType:ITEM_TYPE", {"TOMATO", "CORN"}},
                {"nameKey:string", {"a", "b"}},
                {"iconKey:string", {"a", "b"}},
                {"price:int", {"1", "1"}},
                {"requireUnlock:bool", {"true", ""}}}),
         {"SpecItem", "column 5 'requireUnlock:bool'", "row 1", "cell \"\""}},
        {"digit bool",
         Ops<SpecItem>(),
         Sheet({{"id:int", {"1"}},
                {"itemType:ITEM_TYPE", {"TOMATO"}},
                {"nameKey:string", {"a"}},
                {"iconKey:string", {"a"}},
                {"price:int", {"1"}},
                {"requireUnlock:Bool", {"1"}}}),
         {"SpecItem", "requireUnlock", "row 0", "cell \"1\""}},
        {"lower-case enum",
         Ops<SpecBuilding>(),
         BuildingSheet("buildingType:BUILDING_TYPE", {"Farm", "farm"}),
         {"SpecBuilding", "column 3", "row 1", "\"farm\"", "not a member of BUILDING_TYPE"}},
        {"number of no member",
         Ops<SpecBuilding>(),
         BuildingSheet("buildingType:BUILDING_TYPE", {"99"}),
         {"row 0", "\"99\""}},
        {"null enum",
         Ops<SpecBuilding>(),
         BuildingSheet("buildingType:BUILDING_TYPE", {nullptr}),
         {"row 0", "null"}},
        {"duplicate key",
         Ops<SpecBuilding>(),
         Sheet({{"id:int", {"10001", "10002", "10001"}}, {"nameKey:string", {"a", "b", "c"}}}),
         {"SpecBuilding", "column 0 'id:int'", "row 2", "\"10001\"", "already used"}},
        {"header without colon", Ops<SpecBuilding>(), Sheet({{"id", {"1"}}}), {"'id'", "no ':'"}},
        {"unknown type", Ops<SpecBuilding>(), Sheet({{"id:integer", {"1"}}}), {"'integer'"}},
        {"unmarked enumeration",
         Ops<SpecBuilding>(),
         Sheet({{"id:int", {"1"}},
                {"nameKey:string", {"a"}},
                {"stage:int", {"1"}},
                {"buildingType:Enum<BUFF_TYPE>", {"Farm"}}}),
         {"BUFF_TYPE"}},
        {"type of another field",
         Ops<SpecBuilding>(),
         Sheet({{"id:string", {"1"}}}),
         {"string", "does not match"}},
        {"wrong enumeration",
         Ops<SpecBuilding>(),
         BuildingSheet("buildingType:ITEM_TYPE", {"TOMATO"}),
         {"Enum<ITEM_TYPE>", "Enum<BUILDING_TYPE>"}},
        {"short column",
         Ops<SpecBuilding>(),
         Sheet({{"id:int", {"1", "2", "3"}}, {"nameKey:string", {"a", "b"}}}),
         {"column 1 'nameKey:string'", "2 cells", "3"}},
        {"too many columns",
         Ops<SpecUpgrade>(),
         Sheet({{"id:int", {"1"}},
                {"groupID:int", {"1"}},
                {"parameterType:PARAMETER_TYPE", {"PLAYER_SPEED"}},
                {"extra:int", {"1"}}}),
         {"SpecUpgrade", "column 3 'extra:int'", "more columns"}},
        {"cell that is no text", Ops<SpecBuilding>(), Sheet({{"id:int", {10001}}}), {"row 0", "not text"}},
        {"column that is no list",
         Ops<SpecBuilding>(),
         SheetJson::parse(R"({"id:int": "10001"})"),
         {"not a list"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SheetLoader::UnloadAllTables();
        SetSheets({{c.table.sheet, c.sheet}});
        try {
            c.table.load();
            // Reached only when the load returned normally, which would mean that the bad cell was
            // accepted.
            ADD_FAILURE() << "the load did not stop";
        } catch (const SpecDataError& e) {
            const std::string message = e.what();
            for (const auto& f : c.fragments)
                EXPECT_NE(message.find(f), std::string::npos) << message;
        }
        // A load that stops leaves the table unloaded, so it can be tried again once the data is
        // mended.
        EXPECT_FALSE(c.table.loaded());
    }
}

TEST_F(SheetLoadTest, ConfigKeysAreCaseSensitive) {
    SetSheets({{"SpecConfig",
                Sheet({{"id:string", {"TREE_UNLOCK", "tree_unlock"}}, {"value:string", {"3", "4"}}})}});
    // Two rows prove that the spellings are separate keys; if case were ignored, the second would
    // be refused as a duplicate.
    ASSERT_EQ(SpecConfig::GetDictionary().size(), 2u);
    EXPECT_EQ(SpecConfig::Find("TREE_UNLOCK")->value, "3");
    EXPECT_EQ(SpecConfig::Find("tree_unlock")->value, "4");
    EXPECT_EQ(SpecConfig::Find("Tree_Unlock"), nullptr);
}

TEST_F(SheetLoadTest, MissingResourceLeavesTablesUnloadedAndRetries) {
    // A missing resource gives an empty list without an exception, and the table stays unloaded.
    EXPECT_TRUE(SpecStage::GetList().empty());
    EXPECT_FALSE(SpecStage::isLoaded);
    EXPECT_TRUE(SpecStage::GetDictionary().empty());
    // GetList and GetDictionary each tried to load, so there were two requests. The read of
    // isLoaded between them asks for nothing.
    EXPECT_EQ(reads["SpecData"], 2);

    SetSheets({{"SpecStage", Sheet({{"id:int", {"10000"}}, {"farmName:string", {"Sunny"}}})}});
    EXPECT_EQ(SpecStage::GetList().size(), 1u);
    // The resource now exists, so the third request succeeds. The next GetList finds the table
    // loaded and leaves the count at 3.
    EXPECT_EQ(reads["SpecData"], 3);
    EXPECT_EQ(SpecStage::GetList().size(), 1u);
    EXPECT_EQ(reads["SpecData"], 3);
}

TEST_F(SheetLoadTest, MalformedResourcesStopTheLoad) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{ not json", "not a JSON document"},
        {R"({"other": {}})", "no member \"jsonObject\""},
        {R"([1, 2])", "no member \"jsonObject\""},
        {R"({"jsonObject": []})", "not an object of sheets"},
        {R"({"jsonObject": {}})", "sheet SpecBuilding: the sheet is missing"},
        {R"({"jsonObject": {"SpecBuilding": []}})", "not a JSON object of columns"},
    };
    // The cases go from the outside in: the text, the wrapping member, its type, the sheet and the
    // sheet's type. All of them throw, because a resource that exists but is malformed is fatal,
    // unlike one that is missing.
    for (const auto& [text, fragment] : cases) {
        SCOPED_TRACE(text);
        SheetLoader::UnloadAllTables();
        resources["SpecData"] = text;
        try {
            SpecBuilding::Load(false);
            ADD_FAILURE() << "the load did not stop";
        } catch (const SpecDataError& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
        EXPECT_FALSE(SpecBuilding::isLoaded);
    }
}

TEST_F(SheetLoadTest, BootLoadParsesEachResourceOnceAndStopsAtTheFirstFatalTable) {
    SheetJson empty = SheetJson::object();
    std::map<std::string, SheetJson> sheets;
    // Every SpecData table gets at least an empty sheet, since a missing one would stop the load
    // before the fault planted below.
    ForEachSpecTable([&]<class T>() {
        if (T::ResourceName == "SpecData") sheets[std::string(T::SheetName)] = empty;
    });
    sheets["SpecBuilding"] = BuildingSheet("buildingType:BUILDING_TYPE", {"Farm"});
    // "BUILT" is not a member of QUEST_TYPE, which makes SpecGuide the table that stops the load.
    sheets["SpecGuide"] =
        Sheet({{"id:int", {"0"}}, {"groupID:int", {"10000"}}, {"quest_type:QUEST_TYPE", {"BUILT"}}});
    SetSheets(sheets);
    SetSheets(
        {{"Localize", Sheet({{"id:string", {"HELLO"}}, {"kr:string", {"안녕"}}, {"en:string", {"Hello"}}})}},
        "SpecLocalize");

    EXPECT_THROW(SheetLoader::LoadAllTables(), SpecDataError);
    // Several tables were loaded from SpecData, yet it was requested once: the parsed document is
    // shared within one load.
    EXPECT_EQ(reads["SpecData"], 1);
    // The tables load in a fixed order. Those before SpecGuide stay loaded, while SpecItem and the
    // localisation table come after it and were not reached.
    EXPECT_TRUE(SpecBuilding::isLoaded);
    EXPECT_TRUE(SpecEmployee::isLoaded);
    EXPECT_FALSE(SpecGuide::isLoaded);
    EXPECT_FALSE(SpecItem::isLoaded);
    EXPECT_FALSE(SpecLocalize::Localize::isLoaded);

    // Mended, the next load picks up where it stopped; loaded tables are kept.
    const SpecBuilding* kept = SpecBuilding::Find(10001);
    sheets["SpecGuide"] =
        Sheet({{"id:int", {"0"}}, {"groupID:int", {"10000"}}, {"quest_type:QUEST_TYPE", {"BUILD"}}});
    SetSheets(sheets);
    SheetLoader::LoadAllTables();
    // The second run requests SpecData once more, so it sees the mended text and not the parse of
    // the failed run.
    EXPECT_EQ(reads["SpecData"], 2);
    // The first run stopped before it needed this resource, so this is its first request.
    EXPECT_EQ(reads["SpecLocalize"], 1);
    // The same pointer as before shows that a loaded table was skipped and not rebuilt.
    EXPECT_EQ(SpecBuilding::Find(10001), kept);
    EXPECT_EQ(SpecGuide::GetList()[0]->quest_type, QUEST_TYPE::BUILD);
    EXPECT_EQ(SpecLocalize::Localize::Find("HELLO")->kr, "안녕");
}

TEST_F(SheetLoadTest, ForcedReloadReplacesRowsWhileKeptRowsStayValid) {
    SetSheets({{"STAGE", Sheet({{"id:int", {"10000"}}})}});
    const STAGE* first = STAGE::GetList().at(0);
    SetSheets({{"STAGE", Sheet({{"id:int", {"20000", "30000"}}})}});
    // Without force, a loaded table ignores the changed resource and keeps its one row.
    STAGE::Load(false);
    EXPECT_EQ(STAGE::GetList().size(), 1u);
    STAGE::Load(true);
    EXPECT_EQ(STAGE::GetList().size(), 2u);
    // The row with id 10000 is no longer in the table, but its memory is kept, so code holding a
    // row pointer can go on reading the old values after a reload.
    EXPECT_EQ(first->id, 10000);
}

TEST(BoolTypeTest, ReadsAndWrites) {
    const std::string t = " True ", f = "FALSE", bad = "yes", empty;
    EXPECT_EQ(BoolType::Read(&t), true);
    EXPECT_EQ(BoolType::Read(&f), false);
    // The reader takes a pointer so that null and an empty string stay apart: null reads as false,
    // an empty string is refused.
    EXPECT_EQ(BoolType::Read(nullptr), false);
    EXPECT_EQ(BoolType::Read(&bad), std::nullopt);
    EXPECT_EQ(BoolType::Read(&empty), std::nullopt);
    EXPECT_EQ(BoolType::Write(true), "True");
    EXPECT_EQ(BoolType::Write(false), "False");
    EXPECT_FALSE(BoolType::DefaultValue());
}

TEST(DecimalCellTest, ReadsDecimalNumbersAndRefusesTheRest) {
    // Numbers beyond the range do not fail but are clamped to these limits, so the expected values
    // are built from them.
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    constexpr double kDoubleMax = std::numeric_limits<double>::max();
    struct Case {
        const char* text;
        std::optional<double> asFloat; // nothing: a value-parse failure
        std::optional<double> asDouble;
    };
    // Out-of-range values still succeed: 1e-50 becomes 0 as a float but keeps its value as a
    // double, and 1e400 becomes the largest value of either type. Malformed text fails in both,
    // and so do hexadecimal, nan, inf and a decimal comma.
    const Case cases[] = {
        {"1.5", 1.5, 1.5},
        {" -0.25 ", -0.25, -0.25},
        {"+7", 7, 7},
        {".5", 0.5, 0.5},
        {"3.", 3, 3},
        {"1e2", 100, 100},
        {"2.5E+3", 2500, 2500},
        {"1e-50", 0, 1e-50}, // too small for a float: zero
        {"-1e-50", 0, -1e-50},
        {"3.4e39", kFloatMax, 3.4e39}, // too large for a float: its largest value
        {"-3.4e39", -kFloatMax, -3.4e39},
        {"1e400", kFloatMax, kDoubleMax},
        {"0.0001e-400", 0, 0},
        {"+-5", std::nullopt, std::nullopt},
        {"--5", std::nullopt, std::nullopt},
        {"5-", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {"1e+-2", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // No case expects -123, so a reader that reports Ok without writing its result is caught.
        float f = -123;
        double d = -123;
        const CellOutcome fo = ReadFloatCell(SheetJson(c.text), f);
        const CellOutcome dout = ReadDoubleCell(SheetJson(c.text), d);
        if (c.asFloat) {
            ASSERT_EQ(fo.status, CellStatus::Ok) << fo.reason;
            // The expected value is narrowed to float as well, so that both sides are rounded the
            // same way before an exact comparison.
            EXPECT_EQ(f, static_cast<float>(*c.asFloat));
        } else {
            EXPECT_EQ(fo.status, CellStatus::ValueParseFailure);
        }
        if (c.asDouble) {
            ASSERT_EQ(dout.status, CellStatus::Ok) << dout.reason;
            EXPECT_DOUBLE_EQ(d, *c.asDouble);
        } else {
            EXPECT_EQ(dout.status, CellStatus::ValueParseFailure);
        }
    }
}

TEST_F(SheetLoadTest, DoubledHeaderStopsTheLoadNamingSheetAndHeader) {
    // Written as raw text because a SheetJson object holds one value for each key, so Sheet()
    // would merge the two columns before the loader saw them.
    resources["SpecData"] = R"({"jsonObject": {"SpecStage": {
        "id:int": ["10000"], "farmName:string": ["Sunny"], "farmName:string": ["Farm_10000"]}}})";
    try {
        SpecStage::Load(false);
        ADD_FAILURE() << "the load did not stop";
    } catch (const SpecDataError& e) {
        // The whole message is compared here: it has to name the resource, the sheet and the
        // header, and there is no row or cell to report.
        EXPECT_STREQ(
            e.what(),
            "resource SpecData sheet SpecStage: the header 'farmName:string' is used by two columns");
    }
    EXPECT_FALSE(SpecStage::isLoaded);

    // A sheet named twice, or a member doubled elsewhere, is refused the same way.
    const std::vector<std::pair<std::string, std::string>> others = {
        {R"({"jsonObject": {"SpecStage": {}, "SpecStage": {}}})", "the sheet SpecStage appears twice"},
        {R"({"jsonObject": {}, "jsonObject": {}})", "the member 'jsonObject' appears twice"},
    };
    // Doubled names are refused at each level, even when both values are empty and losing one
    // would change nothing.
    for (const auto& [text, fragment] : others) {
        SCOPED_TRACE(text);
        resources["SpecData"] = text;
        try {
            SpecStage::Load(false);
            ADD_FAILURE() << "the load did not stop";
        } catch (const SpecDataError& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
    // The same header in two sheets is fine.
    resources["SpecData"] =
        R"({"jsonObject": {"SpecStage": {"id:int": ["10000"]}, "STAGE": {"id:int": ["1"]}}})";
    // Names have to be unique only within their own object, so "id:int" can occur in both sheets.
    EXPECT_EQ(SpecStage::GetList().size(), 1u);
    EXPECT_EQ(STAGE::GetList().size(), 1u);
}

namespace {

// Loads all tables and returns the text of the error, or an empty string when the load succeeded.
// This lets a test compare two failures as strings.
std::string LoadError() {
    try {
        SheetLoader::LoadAllTables();
    } catch (const SpecDataError& e) {
        return e.what();
    }
    return {};
}

// The real sheets in a folder of their own, loaded from files.
class SheetPreloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        SheetLoader::UnloadAllTables();
        // The files are copied so that a test can overwrite SpecData.json without touching the
        // real data.
        for (const char* name : {"SpecData.json", "SpecLocalize.json"})
            std::filesystem::copy_file(std::filesystem::path(FARMSTAND_DATA_DIR) / name, dir.Path() / name);
        // The loader must look in the copy from here on, because the real folder would not show
        // what Write does.
        SheetLoader::SetDataDirectory(dir.Str());
    }
    // Clears the tables and the folder setting, both static, so that a later test does not go on
    // using this folder.
    void TearDown() override {
        SheetLoader::UnloadAllTables();
        SheetLoader::SetDataDirectory({});
    }
    // Replaces the whole file. The stream is a temporary, so it is flushed and closed at the end
    // of the statement and the next load sees the complete text.
    void Write(const std::string& text) { std::ofstream(dir.Path() / "SpecData.json") << text; }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(SheetPreloadTest, TablesLoadTheSameFromAPreloadedParse) {
    // This first load without a preload sets the row counts that the second one has to match.
    SheetLoader::LoadAllTables();
    const auto buildings = SpecBuilding::GetList().size();
    const auto texts = SpecLocalize::Localize::GetList().size();
    // Guards the comparison below, which would also hold if both loads had given nothing.
    ASSERT_GT(buildings, 0u);
    SheetLoader::UnloadAllTables();

    SheetLoader::PreloadResources(dir.Str());
    SheetLoader::LoadAllTables();
    EXPECT_EQ(SpecBuilding::GetList().size(), buildings);
    EXPECT_EQ(SpecLocalize::Localize::GetList().size(), texts);
}

// A file that changed after the preload read it, or that does not parse, is
// read and parsed again where it is used: the error is the one a load without
// a preload gives.
TEST_F(SheetPreloadTest, AChangedOrBrokenFileIsParsedAgainAndFailsAsWithout) {
    // The text breaks off inside an object, so it cannot be parsed. The error of a plain load is
    // kept as the reference.
    Write("{\"jsonObject\": {\"STAGE\": ");
    const std::string without = LoadError();
    ASSERT_NE(without, "");
    SheetLoader::UnloadAllTables();

    // In the first round the file is still the broken one from above, so the preload itself meets
    // bad text. In the second the good file is put back and preloaded, then broken, so the
    // preloaded parse is out of date when the tables load.
    for (bool breakAfterPreload : {false, true}) {
        if (breakAfterPreload)
            std::filesystem::copy_file(std::filesystem::path(FARMSTAND_DATA_DIR) / "SpecData.json",
                                       dir.Path() / "SpecData.json",
                                       std::filesystem::copy_options::overwrite_existing);
        SheetLoader::PreloadResources(dir.Str());
        if (breakAfterPreload) Write("{\"jsonObject\": {\"STAGE\": ");
        // Equal messages mean two things: a stale parse was not used, since it would have loaded
        // without error, and a failed preload does not change what the user of the table is told.
        EXPECT_EQ(LoadError(), without) << (breakAfterPreload ? "broken after the preload" : "broken before");
        // Clears what this round loaded, so that the second round starts from unloaded tables.
        SheetLoader::UnloadAllTables();
    }
}
