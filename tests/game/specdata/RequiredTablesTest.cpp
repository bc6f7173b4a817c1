// The boot's check after the table load: the tables the game cannot play
// without must have rows, and an empty one is named with its cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "support/TempDir.hpp"

using namespace game;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Loads the tables from a copy of data/ that `damage` changed, then runs the
// check; returns its error text (empty when it passed).
std::string CheckAfter(const std::function<void(const fs::path&)>& damage) {
    testsupport::TempDir dir;
    // The damage is done to a copy, so the real data folder stays as it is for the other tests.
    fs::copy(FARMSTAND_DATA_DIR, dir.Path(), fs::copy_options::recursive);
    damage(dir.Path());
    engine::WorldOptions o;
    o.dataDir = dir.Str();
    engine::World world(std::move(o));
    world.MakeCurrent();
    // Tables are static and a loaded one is not read again, so rows from an earlier case would
    // hide the damage.
    SheetLoader::UnloadAllTables();
    std::string error;
    try {
        // Load and check share one try block, so the returned text may come from either.
        SpecDataManager::Instance()->LoadSpecData(dir.Str());
        SpecDataManager::CheckRequiredTables();
    } catch (const SpecDataError& e) {
        error = e.what();
    }
    // The loader's directory outlives this function but the temporary folder does not, so it is
    // cleared before returning.
    SheetLoader::SetDataDirectory("");
    SheetLoader::UnloadAllTables();
    return error;
}

// Columns fill the fields by position, so the sheet must be written back in its old column order.
// The ordered JSON type keeps it; a type that sorts its keys would move the columns.
void EditSheets(const fs::path& dir, const std::function<void(Json&)>& edit) {
    Json doc;
    {
        // The inner block closes the reader before the same file is opened for writing.
        std::ifstream in(dir / "SpecData.json");
        doc = Json::parse(in);
    }
    edit(doc["jsonObject"]);
    std::ofstream(dir / "SpecData.json") << doc.dump(2);
}

} // namespace

TEST(RequiredTablesTest, TheRealDataHasEveryTableTheGameNeeds) {
    EXPECT_EQ(CheckAfter([](const fs::path&) {}), "");
}

TEST(RequiredTablesTest, AnEmptyRequiredTableIsNamedWithItsCause) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        std::vector<std::string> named;
    };
    const std::vector<Case> cases = {
        {"a bad number cell",
         [](const fs::path& d) {
             // Rows and columns count from 0, so index 3 is reported as row 3. A bad number does
             // not stop the load; it empties the table, and the check then reports the cause.
             EditSheets(d, [](Json& s) { s["SpecGuide"]["progress:int"][3] = "three"; });
         },
         {"table SpecGuide is empty", "sheet SpecGuide, column 4 'progress:int', row 3, cell \"three\""}},
        {"a sheet without rows",
         [](const fs::path& d) {
             EditSheets(d, [](Json& s) {
                 // The columns stay and lose their cells, which gives a well-formed sheet with
                 // zero rows.
                 for (auto& column : s["SpecConfig"])
                     column = Json::array();
             });
         },
         {"table SpecConfig is empty", "has no rows"}},
        {"the resource missing",
         [](const fs::path& d) { fs::remove(d / "SpecData.json"); },
         {"table SpecStage is empty", "SpecData.json", "is missing"}},
    };
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = CheckAfter(c.damage);
        for (const std::string& fragment : c.named)
            EXPECT_NE(error.find(fragment), std::string::npos) << "'" << fragment << "' not in: " << error;
    }
}
