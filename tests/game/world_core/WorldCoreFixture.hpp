/*
 * Turns rows of cell text into column-wise JSON sheets, feeds them to the static sheet loader, and
 * builds an engine world on top of the loaded tables. Data flows one way: the sheet builders make
 * a map by table name, MemorySheets dumps it to a single text the loader reads, and CoreWorld
 * holds that object for as long as the world exists. Scene and template files have to be written
 * before the Enter that needs them. The loader's reader and tables are shared by the whole
 * process, so two of these worlds must not overlap: destroying one unloads the other's tables.
 */
#pragma once
// A small game world for the stage-level tests: data sheets served from
// memory, a persistent system object (event bus, switched-off system
// manager, game clock), a loaded new game, and stage scenes written as
// documents into a temporary data directory.
//
//   CoreWorld w;
//   w.WriteScene("Stage", R"([ {"name": "Game", ...}, ... ])");
//   w.Enter("Stage");            // switches and runs the stage's first frame
//   w.RunSeconds(1.0f, 0.05f);
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/specdata/SpecTables.hpp"
#include "game/system/DontDestroy.hpp"
#include "game/system/EventManager.hpp"
#include "game/system/SystemManager.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/clock/TimeManager.hpp"
#include "game/world/manager/GameManager.hpp"
#include "game/world/tutorial/TutorialManager.hpp"
#include "support/TempDir.hpp"

namespace worldcore {

using game::SheetJson;
using Row = std::vector<std::string>;

// A sheet from its headers and rows of cell texts.
inline SheetJson Sheet(const std::vector<std::string>& headers, const std::vector<Row>& rows) {
    SheetJson sheet = SheetJson::object();
    // The result is keyed by header, each key holding that column's cells in row order: headers
    // {a, b} with rows {1, 2} and {3, 4} give a: [1, 3] and b: [2, 4]. A row shorter than the
    // headers makes at() throw; extra cells are ignored, and a repeated header replaces the
    // earlier column.
    for (size_t c = 0; c < headers.size(); ++c) {
        SheetJson cells = SheetJson::array();
        for (const Row& r : rows)
            cells.push_back(r.at(c));
        sheet[headers[c]] = cells;
    }
    return sheet;
}

inline SheetJson ConfigSheet() {
    return Sheet({"id:string", "value:string"}, {{"CUSTOMER_ORDER_WAIT_TIME", "60"},
                                                 {"AD_BUFF_ITEM_SPAWN_TIME", "180"},
                                                 {"AD_BUFF_ITEM_DURATION", "180"},
                                                 {"AD_MONEY_ITEM_SPAWN_TIME", "300"},
                                                 {"LEVELUP_STAR", "10"},
                                                 {"TREE_UNLOCK", "3"},
                                                 {"AD_MONEY_ITEM_VALUE", "5"},
                                                 {"ITEM_PICK_SPEED", "0.05"},
                                                 {"MONEY_SPAWN_DELAY", "0.02"}});
}

// The ids are the stage values BuildingSheet derives, so a building id outside 10000 to 29999
// refers to a stage that has no row here.
inline SheetJson StageSheet() {
    return Sheet({"id:int", "farmName:string", "moneyID:int", "sceneName:string", "isUpdate:bool"},
                 {{"10000", "First", "10000", "Farm_10000", "false"},
                  {"20000", "Second", "10000", "Farm_20000", "false"}});
}

// Buildings: id and type.
inline SheetJson BuildingSheet(const std::vector<std::pair<int, std::string>>& buildings) {
    std::vector<Row> rows;
    // The stage comes from the building id by integer division, which drops the last four digits:
    // 10023 / 10000 * 10000 is 10000, and 20001 gives 20000.
    for (const auto& [id, type] : buildings)
        rows.push_back(
            {std::to_string(id), "BUILDING_" + std::to_string(id), std::to_string(id / 10000 * 10000), type});
    return Sheet({"id:int", "nameKey:string", "stage:int", "buildingType:BUILDING_TYPE"}, rows);
}

// The defaults let a test name just the building and level, as in {10001, 1}: no condition, a cost
// of 10 and a value1 of 0.
struct LevelRow {
    int building;
    int level;
    std::string conditionType = "None";
    int condition = 0;
    int cost = 10;
    int value1 = 0;
};

inline SheetJson BuildingLevelSheet(const std::vector<LevelRow>& levels) {
    std::vector<Row> rows;
    // Row ids are numbered from 1 in list order, so reordering the levels changes their ids but
    // not their building or level.
    int id = 1;
    for (const LevelRow& l : levels)
        rows.push_back({std::to_string(id++), std::to_string(l.building), std::to_string(l.level),
                        l.conditionType, std::to_string(l.condition), std::to_string(l.cost), "0",
                        std::to_string(l.value1), "0", "0", "0", "0"});
    return Sheet({"id:int", "buildingID:int", "level:int", "conditionType:CONDITION_TYPE", "condition:int",
                  "cost:int", "exp:int", "value1:int", "value2:int", "value3:int", "value4:int",
                  "value5:int"},
                 rows);
}

// Serves a SpecData resource from memory: the given sheets, every other
// table of the resource as an empty sheet.
class MemorySheets {
public:
    explicit MemorySheets(std::map<std::string, SheetJson> sheets) {
        SheetJson collection = SheetJson::object();
        // Start with an empty sheet per SpecData table, so that the resource names them all; the
        // loop over the given sheets then replaces entries by name. A key must therefore equal the
        // table's SheetName, or the table stays empty.
        game::ForEachSpecTable([&collection]<class T>() {
            if (T::ResourceName == "SpecData") collection[std::string(T::SheetName)] = SheetJson::object();
        });
        for (auto& [name, sheet] : sheets)
            collection[name] = std::move(sheet);
        const std::string text = SheetJson{{"jsonObject", collection}}.dump();
        game::SheetLoader::UnloadAllTables();
        // The reader owns a copy of the text, since it stays installed after this constructor's
        // locals are gone. It has to be set before LoadAllTables, and it answers nullopt for
        // resources other than SpecData.
        game::SheetLoader::SetReader([text](std::string_view name) -> std::optional<std::string> {
            if (name == "SpecData") return text;
            return std::nullopt;
        });
        game::SheetLoader::LoadAllTables();
    }
    // The reader is cleared along with the tables, so a later load cannot pick up this test's
    // text.
    ~MemorySheets() {
        game::SheetLoader::SetReader({});
        game::SheetLoader::UnloadAllTables();
    }
};

inline std::map<std::string, SheetJson>
DefaultSheets(const std::vector<std::pair<int, std::string>>& buildings,
              const std::vector<LevelRow>& levels) {
    return {{"SpecConfig", ConfigSheet()},
            {"SpecStage", StageSheet()},
            {"SpecBuilding", BuildingSheet(buildings)},
            {"SpecBuildingLevel", BuildingLevelSheet(levels)}};
}

class CoreWorld {
public:
    explicit CoreWorld(std::map<std::string, SheetJson> sheets) : _sheets(std::move(sheets)) {
        engine::Log::ClearCaptured();
        engine::WorldOptions options;
        // The data directory has to be in the options before they are moved into the world;
        // WriteScene and WriteTemplate write below the same directory.
        options.dataDir = _dir.Str();
        world = std::make_unique<engine::World>(std::move(options));
        world->MakeCurrent();

        system = world->CreateObject("SystemManager");
        bus = system->AddComponent<game::EventManager>();
        system->AddComponent<game::SystemManager>()->SetEnabled(false);
        system->AddComponent<game::TimeManager>();
        // DontDestroy goes on both objects because system, bus and userData are raw pointers that
        // tests go on using after Enter has switched scenes.
        system->AddComponent<game::DontDestroy>();

        engine::Object* data = world->CreateObject("UserDataManager");
        userData = data->AddComponent<game::UserDataManager>();
        data->AddComponent<game::DontDestroy>();
        userData->SetUserDataContainer("");
    }

    // objectsJson is pasted in as it stands, so it must be a complete JSON array; name serves as
    // both file name and scene field, and is the name to pass to Enter.
    void WriteScene(const std::string& name, const std::string& objectsJson) const {
        _dir.Write("scenes/" + name + ".json",
                   R"({ "scene": ")" + name + R"(", "objects": )" + objectsJson + "}");
    }
    // Unlike a scene, a template takes one JSON object, not an array.
    void WriteTemplate(const std::string& name, const std::string& objectJson) const {
        _dir.Write("templates/" + name + ".json",
                   R"({ "template": ")" + name + R"(", "object": )" + objectJson + "}");
    }
    // Switches to the scene and runs its first frame. The build sequences are
    // registered as the stage's player would register them when it binds.
    void Enter(const std::string& scene, float dt = 0.05f) {
        world->LoadScene(scene);
        world->Step(dt);
        // Looked up after the first frame, because the manager comes from the scene's own objects;
        // a scene without one skips the registration.
        if (game::TutorialManager* tutorials = game::GameManager::Tutorial()) tutorials->Initialize();
    }
    void Step(int frames = 1, float dt = 0.05f) {
        for (int i = 0; i < frames; ++i)
            world->Step(dt);
    }
    // Adding 0.5 rounds to the nearest whole frame: 0.12 s at 0.05 s is 2.4 frames and runs 2, or
    // 0.1 s. Less than half a frame runs none.
    void RunSeconds(float seconds, float dt = 0.05f) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }
    double Time() const { return world->GetTime().time; }

    game::UserDataContainer& Data() const { return *userData->Container(); }

    // Declaration order matters: members are destroyed in reverse, so the world goes first, then
    // its directory, and the tables are unloaded last.
    MemorySheets _sheets;
    testsupport::TempDir _dir;
    std::unique_ptr<engine::World> world;
    engine::Object* system = nullptr;
    game::EventManager* bus = nullptr;
    game::UserDataManager* userData = nullptr;
};

// The game manager's object with the managers this area owns.
inline const char* kGameObject = R"({ "name": "Game", "components": [
    { "type": "BuildingManager" }, { "type": "TutorialManager" }, { "type": "CurrencyDataBase" },
    { "type": "GameManager" } ] })";

// A building object (switched off, as stage scenes keep them) with a pad,
// a closed look and an open look. `extra` adds settings to its component.
inline std::string BuildingObject(const std::string& path, const std::string& name, const std::string& type,
                                  int id, const std::string& extra = "") {
    // References are written as full hierarchy paths, so path must be the parent's: "Game/Town"
    // and "Shop" give "Game/Town/Shop/Pad" for the pad, while an empty path gives "Shop/Pad".
    // extra lands directly after the _postBuildObject array and so must begin with a comma, as in
    // `, "key": 1`.
    const std::string self = path.empty() ? name : path + "/" + name;
    return R"({ "name": ")" + name + R"(", "active": false, "components": [ { "type": ")" + type +
           R"(", "ID": )" + std::to_string(id) + R"(, "_purchaseArea": ")" + self +
           R"(/Pad", "_preBuildObject": [")" + self + R"(/Closed"], "_postBuildObject": [")" + self +
           R"(/Open"])" + extra + R"( } ],
        "children": [
            { "name": "Pad", "components": [ { "type": "BoxCollider", "size": [2, 1, 2] },
                { "type": "PurchaseArea", "_goLock": ")" +
           self + R"(/Pad/Lock", "_goUnLock": ")" + self + R"(/Pad/UnLock", "_txtPrice": ")" + self +
           R"(/Pad/Price", "_imgFill": ")" + self + R"(/Pad/Fill" } ],
              "children": [ { "name": "Lock" }, { "name": "UnLock" },
                            { "name": "Price", "components": [ { "type": "Text" } ] },
                            { "name": "Fill", "components": [ { "type": "Image", "imageType": "Filled", "fillAmount": 0 } ] } ] },
            { "name": "Closed" }, { "name": "Open" } ] })";
}

} // namespace worldcore
