// The scene and template documents agree with the data sheets as the boot
// checks them (StageDataCheck): every building row of a stage has its object
// in the stage scene's building list, every farm and factory product its
// templates in "GameInit", every item type its catalogue entry with an icon
// and a model; and every template in data/templates builds, with the
// templates it names, and none contains itself (CheckTemplates). The same
// checks run on damaged copies of data/ to show that each missing entry is
// named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/DataCheck.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/world/stage/manager/StageDataCheck.hpp"
#include "support/TempDir.hpp"

using namespace game;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// What the boot's checks of the documents find in one data directory, one
// line each (warnings marked).
std::vector<std::string> Problems(const std::string& dataDir) {
    engine::WorldOptions o;
    o.dataDir = dataDir;
    engine::World world(std::move(o));
    world.MakeCurrent();
    SheetLoader::UnloadAllTables();
    SpecDataManager::Instance()->LoadSpecData(dataDir);
    DataProblems problems;
    StageDataCheck::Check(world, problems);
    try {
        engine::CheckTemplates(world);
    } catch (const std::exception& e) {
        problems.Stop(std::string("templates: ") + e.what());
    }
    SheetLoader::SetDataDirectory("");
    SheetLoader::UnloadAllTables();
    std::vector<std::string> lines;
    for (const DataProblem& p : problems.All())
        lines.push_back((p.stops ? "" : "warning: ") + p.text);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += "  " + l + "\n";
    return out;
}

// A copy of data/ that a test may damage.
class DataCopy {
public:
    DataCopy() { fs::copy(FARMSTAND_DATA_DIR, _dir.Path(), fs::copy_options::recursive); }
    std::string Dir() const { return _dir.Str(); }
    Json Read(const std::string& rel) const {
        std::ifstream in(_dir.Path() / rel);
        return Json::parse(in, nullptr, true, false);
    }
    void Write(const std::string& rel, const Json& doc) const { _dir.Write(rel, doc.dump(2)); }

private:
    testsupport::TempDir _dir;
};

// Visits every object of a document tree, components first.
void ForEachNode(Json& node, const std::function<void(Json&)>& f) {
    f(node);
    if (node.contains("children"))
        for (Json& child : node["children"])
            ForEachNode(child, f);
}

void EditComponents(DataCopy& data, const std::string& rel, const std::string& type,
                    const std::function<void(Json&)>& edit) {
    Json doc = data.Read(rel);
    auto each = [&](Json& node) {
        if (node.contains("components"))
            for (Json& c : node["components"])
                if (c.value("type", "") == type) edit(c);
    };
    if (doc.contains("objects"))
        for (Json& root : doc["objects"])
            ForEachNode(root, each);
    if (doc.contains("object")) ForEachNode(doc["object"], each);
    data.Write(rel, doc);
}

} // namespace

TEST(DocumentsAgreeTest, TheRealDataHasEveryCrossReference) {
    const auto problems = Problems(FARMSTAND_DATA_DIR);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Each forgotten entry is named by its row (or its file), the way a new
// maintainer adding a crop would meet it.
TEST(DocumentsAgreeTest, AMissingEntryIsNamedByItsRow) {
    struct Case {
        const char* what;
        std::function<void(DataCopy&)> damage;
        std::vector<std::string> named;
    };
    const std::vector<Case> cases = {
        {"a farm left out of the stage's building list",
         [](DataCopy& d) {
             EditComponents(d, "scenes/Farm_10000.json", "StageBuildingHelper", [](Json& c) {
                 Json kept = Json::array();
                 for (const Json& p : c["_buildings"])
                     if (p != "Buildings/CornFarm") kept.push_back(p);
                 c["_buildings"] = kept;
             });
         },
         {"sheet SpecBuilding, column 0 'id:int', row 3", "building 10004 is in no path of the building list",
          "scenes/Farm_10000.json"}},
        {"a product without its farm template",
         [](DataCopy& d) {
             EditComponents(d, "scenes/GameInit.json", "BuildingManager", [](Json& c) {
                 Json kept = Json::array();
                 for (const Json& t : c["_farmTemplates"])
                     if (t != "Farm_CORN_1") kept.push_back(t);
                 c["_farmTemplates"] = kept;
             });
         },
         {"warning: ", "sheet SpecBuildingLevel, column 7 'value1:int'",
          "no field template of CORN at level 1", "_farmTemplates"}},
        {"an item type missing from the catalogue",
         [](DataCopy& d) {
             EditComponents(d, "templates/ItemCatalogue.json", "ItemInfoManager", [](Json& c) {
                 Json kept = Json::array();
                 for (const Json& i : c["_items"])
                     if (i["itemType"] != "KETCHUP") kept.push_back(i);
                 c["_items"] = kept;
             });
         },
         {"sheet SpecItem, column 1 'itemType:ITEM_TYPE', row 3",
          "KETCHUP has no entry in the item catalogue"}},
        {"a catalogue entry without its icon",
         [](DataCopy& d) {
             EditComponents(d, "templates/ItemCatalogue.json", "ItemInfoManager", [](Json& c) {
                 for (Json& i : c["_items"])
                     if (i["itemType"] == "WHEAT") i.erase("_icon");
             });
         },
         {"the item catalogue entry of WHEAT", "has no _icon"}},
        {"a template that contains itself",
         [](DataCopy& d) {
             Json doc = d.Read("templates/Crate.json");
             doc["object"]["children"].push_back({{"template", "Crate"}});
             d.Write("templates/Crate.json", doc);
         },
         {"Crate.json", "contains itself: Crate -> Crate"}},
        {"two templates that contain each other",
         [](DataCopy& d) {
             Json a = d.Read("templates/Bubble_Full.json");
             a["object"]["children"].push_back({{"template", "Bubble_Money"}});
             d.Write("templates/Bubble_Full.json", a);
             Json b = d.Read("templates/Bubble_Money.json");
             b["object"]["children"].push_back({{"template", "Bubble_Full"}});
             d.Write("templates/Bubble_Money.json", b);
         },
         {"contains itself: Bubble_Full -> Bubble_Money -> Bubble_Full"}},
        {"a template naming one that is not there",
         [](DataCopy& d) {
             Json doc = d.Read("templates/Crate.json");
             doc["object"]["children"].push_back({{"template", "NoSuchCrate"}});
             d.Write("templates/Crate.json", doc);
         },
         {"Crate.json", "NoSuchCrate.json", "not found"}},
        {"a broken field in a template that no stage uses",
         [](DataCopy& d) {
             EditComponents(d, "templates/Item_WOOL.json", "ItemBehaviour",
                            [](Json& c) { c["_noSuchField"] = 1; });
         },
         {"Item_WOOL.json", "_noSuchField", "no such field"}},
    };
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataCopy data;
        c.damage(data);
        const std::string report = Joined(Problems(data.Dir()));
        ASSERT_FALSE(report.empty());
        for (const std::string& fragment : c.named)
            EXPECT_NE(report.find(fragment), std::string::npos) << "'" << fragment << "' not in:\n" << report;
    }
}
