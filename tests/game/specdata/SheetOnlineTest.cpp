// The tables' online operations against local sheet documents: every table
// written row by row and loaded back unchanged, a write replacing or adding a
// row, the online load replacing the rows only when asked, and failures going
// to the log.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "game/specdata/LocalSheetService.hpp"
#include "game/specdata/SpecTables.hpp"
#include "support/MemorySheets.hpp"
#include "support/TempDir.hpp"

using namespace game;

namespace {

// A file that can't be opened gives an empty string rather than an error, so a wrong path first
// shows up in whatever parses the text.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tables are reached through static functions, so their state outlives a single test. SetUp
// and TearDown therefore both unload them and set the data directory and service again. The
// temporary directory plays the part of the online store: the service answers from the documents
// the tests write there.
class SheetOnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        SheetLoader::UnloadAllTables();
        testsupport::ServeSheets({});
        SheetLoader::SetDataDirectory(FARMSTAND_DATA_DIR);
        SheetLoader::SetSheetService(std::make_unique<LocalSheetService>(dir.Str()));
        // Loading comes last because it reads through the data directory set above. The rows it
        // brings in are the packaged ones that the tests compare with.
        SheetLoader::LoadAllTables();
    }
    // Fixture members are destroyed after TearDown, so the directory still exists while the
    // service that points at it is dropped.
    void TearDown() override {
        SheetLoader::SetSheetService(nullptr);
        SheetLoader::SetDataDirectory("");
        SheetLoader::UnloadAllTables();
    }

    // A local spreadsheet of the tables of one resource: the packaged sheets'
    // headers, with `keepCells` their cells too, and every tab number.
    void MakeSpreadsheet(std::string_view resource, bool keepCells) {
        SheetJson sheets =
            SheetLoader::ParseResource(resource, ReadText(std::filesystem::path(FARMSTAND_DATA_DIR) /
                                                          (std::string(resource) + ".json")));
        // Each column keeps its header and loses only its cells, so the document has the right
        // columns but no rows, and the first write to a sheet lands in row 0.
        if (!keepCells)
            for (auto& sheet : sheets)
                for (auto& column : sheet)
                    column = SheetJson::array();
        SheetJson ids = SheetJson::object();
        std::string spreadsheet;
        // The lambda runs once per table type and returns early for tables of another resource.
        // All tables of one resource share a spreadsheet id, which SheetIdTest checks, so it
        // doesn't matter which of them sets it last.
        ForEachSpecTable([&]<class T>() {
            if (T::ResourceName != resource) return;
            ids[std::string(T::SheetName)] = std::string(T::sheetID);
            spreadsheet = std::string(T::spreadSheetID);
        });
        // The document is named after the spreadsheet id, the name under which the service looks
        // it up.
        dir.Write(spreadsheet + ".json", SheetJson{{"jsonObject", sheets}, {"sheetIDs", ids}}.dump());
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(SheetOnlineTest, EveryTableWrittenRowByRowLoadsBackTheSame) {
    MakeSpreadsheet("SpecData", false);
    MakeSpreadsheet("SpecLocalize", false);
    std::vector<std::string> answers;
    size_t rowCount = 0;
    ForEachSpecTable([&]<class T>() {
        for (const T* row : T::GetList()) {
            T::Write(*row, [&](const std::string& answer) { answers.push_back(answer); });
            ++rowCount;
        }
    });
    EXPECT_FALSE(engine::Log::Contains("[SpecData]", engine::LogLevel::Error));
    // The answers are counted straight after the loop, so each write must have answered before
    // returning. Stopping here also keeps front() below from running on an empty vector.
    ASSERT_EQ(answers.size(), rowCount);
    EXPECT_EQ(answers.front(), "added row 0 of sheet SpecBuilding");

    ForEachSpecTable([&]<class T>() {
        SCOPED_TRACE(std::string(T::SheetName));
        const typename T::List& packaged = T::GetList();
        bool called = false;
        T::LoadFromGoogle(
            [&](const typename T::List* list, const typename T::Map* map) {
                // Set before the assertions, because a failing ASSERT inside a lambda leaves only
                // the lambda. The check after the load then still tells a callback that never ran
                // from one that found wrong rows.
                called = true;
                ASSERT_NE(list, nullptr);
                ASSERT_EQ(list->size(), packaged.size());
                EXPECT_EQ(map->size(), T::GetDictionary().size());
                for (size_t i = 0; i < list->size(); ++i)
                    EXPECT_EQ(T::RowTexts(*(*list)[i]), T::RowTexts(*packaged[i]));
            },
            false);
        EXPECT_TRUE(called);
        // Not asked to update: the packaged rows stay the table's.
        EXPECT_EQ(&T::GetList(), &packaged);
        // An empty table has no first row to index. Comparing pointers shows that the row objects
        // themselves were kept, not replaced by equal ones.
        if (!packaged.empty()) {
            EXPECT_EQ(T::GetList()[0], packaged[0]);
        }
    });
}

TEST_F(SheetOnlineTest, WriteReplacesTheRowOfItsKeyElseAddsOneAndTheOnlineLoadCanTakeOver) {
    MakeSpreadsheet("SpecData", true);
    // This pointer is held across the online load below, to show that a row obtained earlier stays
    // readable with its old values.
    const SpecStage* packaged = SpecStage::Find(10000);
    ASSERT_NE(packaged, nullptr);
    const size_t packagedCount = SpecStage::GetList().size();

    SpecStage renamed = *packaged;
    renamed.farmName = "Renamed Meadow";
    SpecStage added = *packaged;
    added.id = 40000;
    added.isUpdate = true;
    std::vector<std::string> answers;
    SpecStage::Write(renamed, [&](const std::string& a) { answers.push_back(a); });
    SpecStage::Write(added, [&](const std::string& a) { answers.push_back(a); });
    // Rows are counted from zero: key 10000 is in the first row, so it is updated as row 0. Key
    // 40000 is new and goes after the last row, so with 3 packaged rows it would become row 3.
    EXPECT_EQ(answers, (std::vector<std::string>{"updated row 0 of sheet SpecStage",
                                                 "added row " + std::to_string(packagedCount) +
                                                     " of sheet SpecStage"}));

    // Asked to update, the online rows become the table's; rows kept elsewhere stay valid.
    int calls = 0;
    SpecStage::LoadFromGoogle([&](const SpecStage::List*, const SpecStage::Map*) { ++calls; }, true);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(SpecStage::GetList().size(), packagedCount + 1);
    EXPECT_EQ(SpecStage::Find(10000)->farmName, "Renamed Meadow");
    EXPECT_TRUE(SpecStage::Find(40000)->isUpdate);
    EXPECT_NE(packaged->farmName, "Renamed Meadow");
    // The other sheets of the document are untouched by the writes.
    SpecBuilding::LoadFromGoogle(
        [&](const SpecBuilding::List* list, const SpecBuilding::Map*) {
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->size(), SpecBuilding::GetList().size());
        },
        false);
}

TEST_F(SheetOnlineTest, FailuresGoToTheLogAndChangeNothing) {
    // No document for the spreadsheet.
    bool called = false;
    // Shared by both rounds of failures: a failed load must not call back at all, not even with
    // null arguments.
    auto onLoaded = [&](const SpecStage::List*, const SpecStage::Map*) { called = true; };
    SpecStage::LoadFromGoogle(onLoaded, true);
    SpecStage::Write(*SpecStage::GetList()[0], [&](const std::string&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(engine::Log::Contains("[SpecData] SpecStage: Spreadsheet " +
                                          std::string(SPEC_DATA_SPREADSHEET_ID) + " not read",
                                      engine::LogLevel::Error));
    EXPECT_TRUE(engine::Log::Contains("Row '10000' not written", engine::LogLevel::Error));

    // Bad sheet data in the answer, and a tab number the document does not know.
    const std::string id(SPEC_DATA_SPREADSHEET_ID);
    // The two operations fail for different reasons. The load meets key 1 twice in the id column,
    // while the write looks for the table's own tab number and the document lists only 5.
    dir.Write(id + ".json", SheetJson{{"jsonObject",
                                       {{"SpecStage", testsupport::CompleteSheet<SpecStage>(
                                                          testsupport::Sheet({{"id:int", {"1", "1"}}}))}}},
                                      {"sheetIDs", {{"SpecStage", "5"}}}}
                                .dump());
    // Without this, messages from the first round could satisfy the checks below.
    engine::Log::ClearCaptured();
    SpecStage::LoadFromGoogle(onLoaded, true);
    SpecStage::Write(*SpecStage::GetList()[0], [&](const std::string&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(engine::Log::Contains("the key is already used", engine::LogLevel::Error));
    EXPECT_TRUE(engine::Log::Contains("no sheet has the tab number " + std::string(SpecStage::sheetID),
                                      engine::LogLevel::Error));
    // The load was asked to update, yet its failure leaves the earlier rows in place.
    EXPECT_EQ(SpecStage::Find(10000)->id, 10000);

    // A spreadsheet id never leaves the documents' directory.
    LocalSheetService service(dir.Str());
    std::string error;
    for (const char* bad : {"../SpecData", "a/b", "", "x.json"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(service.DocumentPath(bad, &error));
        std::string reported;
        // The refusal has to arrive through the error callback. The success callback sets the
        // shared flag, which is checked once after the loop.
        service.GetSpreadsheet(
            bad, [&](const SheetJson&) { called = true; }, [&](const std::string& e) { reported = e; });
        EXPECT_NE(reported.find("is not a spreadsheet id"), std::string::npos) << reported;
    }
    EXPECT_FALSE(called);
}

TEST(SheetIdTest, EveryTableNamesItsSpreadsheetAndADistinctTab) {
    // Tabs are grouped by spreadsheet, since a tab number has to be unique only within its own
    // document.
    std::map<std::string_view, std::set<std::string_view>> tabs;
    ForEachSpecTable([&]<class T>() {
        SCOPED_TRACE(std::string(T::SheetName));
        EXPECT_EQ(T::spreadSheetID,
                  T::ResourceName == "SpecData" ? SPEC_DATA_SPREADSHEET_ID : SPEC_LOCALIZE_SPREADSHEET_ID);
        EXPECT_EQ(T::spreadSheetID.size(), 44u);
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char c : T::spreadSheetID)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_');
        EXPECT_FALSE(T::sheetID.empty());
        for (char c : T::sheetID)
            EXPECT_TRUE(c >= '0' && c <= '9');
        // insert reports false in second when the number is already in the set, which is how a
        // repeated tab is caught.
        EXPECT_TRUE(tabs[T::spreadSheetID].insert(T::sheetID).second)
            << "tab " << T::sheetID << " used twice";
    });
    EXPECT_NE(SPEC_DATA_SPREADSHEET_ID, SPEC_LOCALIZE_SPREADSHEET_ID);
    EXPECT_EQ(Sample::sheetID, "0");
    EXPECT_EQ(SpecLocalize::Localize::sheetID, "0");
}
