#pragma once
// A small game world for the stage-level tests: data sheets served from
// memory, a persistent system object (event bus, switched-off system
// manager, game clock), a loaded new game, and stage scenes written as
// documents into a temporary data directory.
//
//   CoreWorld w;
//   w.WriteScene("Stage", R"([ {"name": "Game", ...}, ... ])");
//   w.Enter("Stage");            // switches and runs the stage's first frame
//   w.RunSeconds(1.0f);
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/world/play/buildsequence/TutorialManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/MemorySheets.hpp"
#include "support/StageWorld.hpp"

namespace worldcore {

using testsupport::MemorySheets;
using testsupport::Row;
using testsupport::Sheet;
using testsupport::SheetJson;

inline SheetJson ConfigSheet() {
    return testsupport::ConfigSheet();
}

inline SheetJson StageSheet() {
    return Sheet({"id:int", "farmName:string", "moneyID:int", "sceneName:string", "isUpdate:bool"},
                 {{"10000", "First", "10000", "Farm_10000", "false"},
                  {"20000", "Second", "10000", "Farm_20000", "false"}});
}

// Buildings: id and type.
inline SheetJson BuildingSheet(const std::vector<std::pair<int, std::string>>& buildings) {
    std::vector<Row> rows;
    for (const auto& [id, type] : buildings)
        rows.push_back(
            {std::to_string(id), "BUILDING_" + std::to_string(id), std::to_string(id / 10000 * 10000), type});
    return Sheet({"id:int", "nameKey:string", "stage:int", "buildingType:BUILDING_TYPE"}, rows);
}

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

inline std::map<std::string, SheetJson>
DefaultSheets(const std::vector<std::pair<int, std::string>>& buildings,
              const std::vector<LevelRow>& levels) {
    return {{"SpecConfig", ConfigSheet()},
            {"SpecStage", StageSheet()},
            {"SpecBuilding", BuildingSheet(buildings)},
            {"SpecBuildingLevel", BuildingLevelSheet(levels)}};
}

class CoreWorld : public testsupport::StageWorld {
public:
    explicit CoreWorld(std::map<std::string, SheetJson> sheets) : StageWorld(std::move(sheets), true) {}

    // Switches to the scene and runs its first frame. The build sequences are
    // registered as the stage's player would register them when it binds.
    void Enter(const std::string& scene) {
        world->LoadScene(scene);
        Step();
        if (game::TutorialManager* tutorials = game::GameManager::Tutorial()) tutorials->Initialize();
    }
};

// The game manager's object with the managers this area owns.
inline const char* kGameObject = R"({ "name": "Game", "components": [
    { "type": "BuildingManager" }, { "type": "TutorialManager" }, { "type": "CurrencyDataBase" },
    { "type": "GameManager" } ] })";

// The camera rig of the build sequences, as children of the game manager's
// object "Game": the follow camera, the look-at camera and the brain.
inline const char* kCameraRig = R"({ "name": "StartCam", "components": [ { "type": "VirtualCamera" } ] },
    { "name": "TutorialCam", "components": [ { "type": "VirtualCamera" } ] },
    { "name": "Main Camera", "components": [ { "type": "Camera" }, { "type": "CameraBrain", "blendTime": 0 },
        { "type": "VirtualCameraController", "cameraBrain": "Game/Main Camera", "virtualCameras": [
            { "cameraType": "Start", "virtualCamera": "Game/StartCam" },
            { "cameraType": "Tutorial", "virtualCamera": "Game/TutorialCam" } ] } ] })";

// A building object (switched off, as stage scenes keep them) with a pad,
// a closed look and an open look. `extra` adds settings to its component.
inline std::string BuildingObject(const std::string& path, const std::string& name, const std::string& type,
                                  int id, const std::string& extra = "") {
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
