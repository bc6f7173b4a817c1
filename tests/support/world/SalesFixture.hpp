/*
 * Turns a handful of sales settings into the text tables, templates and scenes that a running test
 * world reads. Sheets flattens a SalesData into tables for the StageWorld base, then the
 * SalesWorld constructor writes the templates, runs the Init scene and prepares the item
 * catalogue. After that a test writes a stage, changes the saved data if it needs to, and enters
 * the stage. The parts are tied together by plain names and ids: template keys reappear in
 * kInitScene and StageStart, and building 10003 appears in the sheets, in kCounterBuilding and in
 * OpenCounter, so a rename has to be made in all of them.
 */
#pragma once
// A small game world for the sales tests: data sheets served from memory, a
// persistent system object and game manager (with the item, currency,
// bubble and demand catalogues), a loaded new game, and stage scenes written
// as documents into a temporary data directory.
//
//   SalesWorld w;                              // default sheets and templates
//   w.WriteStage(R"([ ... stage objects ... ])");
//   w.EnterStage();                            // the player binds, the objects start
//   w.RunSeconds(1.0f);
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/storage/SaveStore.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/counter/CounterManager.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/MemorySheets.hpp"
#include "support/StageWorld.hpp"

namespace sales {

using testsupport::Row;
using testsupport::Sheet;
using testsupport::SheetJson;

// One row of SpecItem. The kind is used three times: {"TOMATO", 101, 5} becomes the cells 101,
// TOMATO, ITEM_TOMATO, icon_item_TOMATO, 5, true.
struct ItemRow {
    std::string kind;
    int id;
    int price;
    // Comes last with a default, so the three-value initialisers below still compile and give a
    // kind that must be unlocked.
    bool requireUnlock = true;
};

// One row of SpecItemRequire, without its id, which Sheets hands out. A kind takes one row for
// each level it has demand at.
struct DemandRow {
    std::string kind;
    int level;
    int min;
    int max;
    int weight;
};

// The settings a test may vary. Each has a usable default, so a test changes one field and leaves
// the rest.
struct SalesData {
    // A kind added here gets a sheet row and nothing more. Its model comes from an Item_ template
    // and an entry in kInitScene's _items, and neither is built from this list.
    std::vector<ItemRow> items = {
        {"TOMATO", 101, 5}, {"CORN", 102, 8}, {"WHEAT", 103, 12}, {"BANANA", 202, 26}};
    // TOMATO has rows for levels 0 and 1, CORN and WHEAT for level 0, and BANANA none, so a test
    // about demand for bananas has to add its own row.
    std::vector<DemandRow> demand = {
        {"TOMATO", 0, 1, 3, 10}, {"TOMATO", 1, 2, 4, 12}, {"CORN", 0, 1, 3, 10}, {"WHEAT", 0, 1, 3, 10}};
    int orderWaitTime = 20;
    // Kept as text so that the decimal reaches the config sheet exactly as written;
    // std::to_string(0.05) would give 0.050000.
    std::string pickSpeed = "0.05";
    // Becomes the CUSTOMER_COUNT row of SpecParameter, as playerStrength becomes PLAYER_STRENGTH.
    // The two speed rows there are fixed and can't be set from here.
    int customerCount = 2;
    int playerStrength = 10;
    // Guide steps: quest type, flag, progress.
    std::vector<std::tuple<std::string, int, int>> guide;
};

// Builds the tables by sheet name. Cells are text and are matched to the "name:type" headers by
// position, so a column added to a header needs a cell at the same place in its rows.
inline std::map<std::string, SheetJson> Sheets(const SalesData& d) {
    std::vector<Row> items, demand;
    // The cell order here follows the SpecItem header further down; the two must change together.
    for (const ItemRow& i : d.items)
        items.push_back({std::to_string(i.id), i.kind, "ITEM_" + i.kind, "icon_item_" + i.kind,
                         std::to_string(i.price), i.requireUnlock ? "true" : "false"});
    std::vector<Row> guide;
    // The id is the number of rows already there, read before the new one is pushed, so steps are
    // numbered 0, 1, 2 in the order given. All of them belong to group 10000 and have zeros in
    // both reward columns.
    for (const auto& [type, flag, progress] : d.guide)
        guide.push_back({std::to_string(guide.size()), "10000", type, std::to_string(flag),
                         std::to_string(progress), "0", "0"});
    // Demand ids count from 1 in list order, whatever the kind: with the defaults, TOMATO at level
    // 1 gets 2 and CORN gets 3.
    int id = 1;
    for (const DemandRow& r : d.demand)
        demand.push_back({std::to_string(id++), r.kind, std::to_string(r.level), std::to_string(r.min),
                          std::to_string(r.max), std::to_string(r.weight)});
    // Both buildings have a row for level 0 alone, so a test of higher building levels needs more
    // rows in SpecBuildingLevel.
    std::map<std::string, SheetJson> sheets = {
        {"SpecConfig", testsupport::ConfigSheet(d.orderWaitTime, d.pickSpeed)},
        {"SpecStage", Sheet({"id:int", "farmName:string", "moneyID:int", "sceneName:string", "isUpdate:bool"},
                            {{"10000", "First", "10000", "Farm_10000", "false"}})},
        {"SpecItem", Sheet({"id:int", "itemType:ITEM_TYPE", "nameKey:string", "iconKey:string", "price:int",
                            "requireUnlock:bool"},
                           items)},
        {"SpecItemRequire", Sheet({"id:int", "itemType:ITEM_TYPE", "level:int", "minRequirement:int",
                                   "maxRequirement:int", "weight:int"},
                                  demand)},
        {"SpecParameter",
         Sheet({"id:int", "parameter:PARAMETER_TYPE", "value:int", "isRate:bool", "iconKey:string",
                "nameKey:string"},
               {{"1", "PLAYER_STRENGTH", std::to_string(d.playerStrength), "false", "a", "b"},
                {"2", "PLAYER_SPEED", "5", "false", "a", "b"},
                {"3", "CUSTOMER_COUNT", std::to_string(d.customerCount), "false", "a", "b"},
                {"4", "PLAYER_SPEED_RATE", "100", "true", "a", "b"}})},
        {"SpecBuilding", Sheet({"id:int", "nameKey:string", "stage:int", "buildingType:BUILDING_TYPE"},
                               {{"10003", "BUILDING_COUNTER", "10000", "Stall"},
                                {"10002", "BUILDING_TOMATO_FARM", "10000", "Farm"}})},
        {"SpecBuildingLevel",
         Sheet({"id:int", "buildingID:int", "level:int", "conditionType:CONDITION_TYPE", "condition:int",
                "cost:int", "exp:int", "value1:int", "value2:int", "value3:int", "value4:int", "value5:int"},
               {{"1", "10003", "0", "None", "0", "100", "10", "0", "0", "0", "0", "0"},
                {"2", "10002", "0", "None", "0", "50", "5", "101", "8", "0", "10", "30"}})},
    };
    // Without guide steps the map has no SpecGuide entry at all, rather than a table with headers
    // and no rows.
    if (!guide.empty())
        sheets["SpecGuide"] = Sheet({"id:int", "groupID:int", "quest_type:QUEST_TYPE", "flag:int",
                                     "progress:int", "reward:int", "reward_amount:int"},
                                    guide);
    return sheets;
}

// The templates the sales objects make at run time.
inline const std::map<std::string, std::string>& Templates() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // and all worlds share one unchanging set. Paths inside a template, such as "Icon" or "Back",
    // name its own children.
    static const std::map<std::string, std::string> templates = {
        {"Money", R"({ "name": "Money", "components": [ { "type": "MoneyBehaviour" } ] })"},
        {"Bubble_Require", R"({ "name": "Bubble_Require", "components": [
            { "type": "UIGame_Bubble_Require", "_imgIcon": "Icon", "_txtAmount": "Amount",
              "_sliderAmount": "Bar", "_imgWaitTimer": "Ring" } ],
          "children": [ { "name": "Icon", "components": [ { "type": "Image" } ] },
                        { "name": "Amount", "components": [ { "type": "Text" } ] },
                        { "name": "Bar", "components": [ { "type": "Slider" } ] },
                        { "name": "Ring", "components": [ { "type": "Image", "imageType": "Filled" } ] } ] })"},
        {"Bubble_Money", R"({ "name": "Bubble_Money", "components": [
            { "type": "UIGame_Bubble_Money", "_imgIcon": "Icon", "_txtPickingAmount": "Amount" } ],
          "children": [ { "name": "Icon", "components": [ { "type": "Image" } ] },
                        { "name": "Amount", "components": [ { "type": "Text" } ] } ] })"},
        {"Bubble_Stack", R"({ "name": "Bubble_Stack", "components": [
            { "type": "UIGame_Bubble_Stack", "_imgIcon": "Icon", "_txtPickingAmount": "Amount" } ],
          "children": [ { "name": "Icon", "components": [ { "type": "Image" } ] },
                        { "name": "Amount", "components": [ { "type": "Text" } ] } ] })"},
        {"Bubble_Full", R"({ "name": "Bubble_Full", "components": [ { "type": "UIGame_CarryingFull" } ] })"},
        {"Item_TOMATO",
         R"({ "name": "Item_TOMATO", "components": [ { "type": "ItemBehaviour", "_itemType": "TOMATO" } ] })"},
        {"Item_CORN",
         R"({ "name": "Item_CORN", "components": [ { "type": "ItemBehaviour", "_itemType": "CORN" } ] })"},
        {"Item_WHEAT",
         R"({ "name": "Item_WHEAT", "components": [ { "type": "ItemBehaviour", "_itemType": "WHEAT" } ] })"},
        {"Item_BANANA",
         R"({ "name": "Item_BANANA", "components": [ { "type": "ItemBehaviour", "_itemType": "BANANA" } ] })"},
        {"Crate", R"({ "name": "Crate", "components": [ { "type": "CrateBehaviour", "Height": 0.3,
            "ItemPositions": ["S0", "S1", "S2", "S3"] } ],
          "children": [ { "name": "S0" }, { "name": "S1" }, { "name": "S2" }, { "name": "S3" } ] })"},
        {"StackCrate", R"({ "name": "StackCrate", "components": [ { "type": "CrateBehaviour", "Height": 0.3,
            "ItemPositions": ["S0", "S1", "S2", "S3"] } ],
          "children": [ { "name": "S0" }, { "name": "S1" }, { "name": "S2" }, { "name": "S3" } ] })"},
        {"Customer", R"({ "name": "Customer", "components": [
            { "type": "CustomerBehaviour", "GroupID": 0 },
            { "type": "NavAgent", "speed": 2.5, "acceleration": 999, "updateRotation": false },
            { "type": "RigidBody" },
            { "type": "CarryModule", "StorageTransform": "Back" } ],
          "children": [ { "name": "Back", "position": [0, 1, -0.4] } ] })"},
        {"Player", R"({ "name": "Player", "tag": "Player", "components": [
            { "type": "PlayerBehaviour" },
            { "type": "NavAgent", "speed": 5, "acceleration": 999, "updateRotation": false },
            { "type": "RigidBody" },
            { "type": "CarryModule", "StorageTransform": "Back" } ],
          "children": [ { "name": "Back", "position": [0, 1, -0.4] } ] })"},
    };
    return templates;
}

// The persistent game manager with the catalogues the sales objects use.
inline const char* kInitScene = R"([ { "name": "Game", "components": [
    { "type": "DontDestroy" },
    { "type": "BuildingManager" }, { "type": "TutorialManager" },
    { "type": "CurrencyDataBase", "_currencies": [ { "CurrencyType": "MONEY", "StackTemplate": "Money" } ] },
    { "type": "ItemInfoManager", "_crateTemplate": "Crate", "_stackTemplate": "StackCrate", "_items": [
        { "itemType": "TOMATO", "model": ["Item_TOMATO"] },
        { "itemType": "CORN", "model": ["Item_CORN"] },
        { "itemType": "WHEAT", "model": ["Item_WHEAT"] },
        { "itemType": "BANANA", "model": ["Item_BANANA"] } ] },
    { "type": "UIPoolManager", "_requireBubbleTemplate": "Bubble_Require", "_moneyBubbleTemplate": "Bubble_Money",
      "_stackBubbleTemplate": "Bubble_Stack", "_fullBubbleTemplate": "Bubble_Full", "_balloonCanvas": "Game/Balloons" },
    { "type": "CounterManager", "_customerTemplates": ["Customer"] },
    { "type": "GameManager" } ],
  "children": [ { "name": "Balloons", "components": [ { "type": "Canvas", "renderMode": "WorldSpace" } ] } ] } ])";

// Walkable ground and the player, first in every stage.
inline std::string StageStart(float playerX = 0, float playerZ = -20) {
    // Gives two objects with a comma between them and no brackets, because WriteStage adds those.
    // The ground's top lies at y 0 and reaches from -40 to 40 in x and z, so a start position
    // should stay within that.
    return R"({ "name": "Ground", "components": [ { "type": "NavSurface", "center": [0, -0.5, 0], "size": [80, 1, 80] } ] },
        { "name": "Player", "template": "Player", "position": [)" +
           std::to_string(playerX) + ", 0, " + std::to_string(playerZ) + "] }";
}

// The counter building (id 10003) under a StageBuildingHelper: the counter's
// zone behind the table, three stack parents, a money stack beside it and
// one customer line in front (slots at x -3, 0, 3 and z -3; the line along
// -z from there; customers come from (15, 0, -3)).
inline const char* kCounterBuilding = R"({ "name": "Buildings", "components": [
    { "type": "StageBuildingHelper", "_buildings": ["Buildings/Shop"] } ],
  "children": [ { "name": "Shop", "active": false, "components": [
      { "type": "CounterBuilding", "ID": 10003, "_purchaseArea": "Buildings/Shop/Pad",
        "_preBuildObject": ["Buildings/Shop/Closed"], "_postBuildObject": ["Buildings/Shop/Open"],
        "counter": "Buildings/Shop/Counter" } ],
    "children": [
      { "name": "Pad", "position": [0, 0, -8], "components": [
          { "type": "BoxCollider", "size": [2, 1, 2] }, { "type": "PurchaseArea" } ] },
      { "name": "Closed" }, { "name": "Open" },
      { "name": "Counter", "components": [
          { "type": "BoxCollider", "center": [0, 0.5, 2], "size": [5, 1, 2] },
          { "type": "Counter", "_customerSpawner": ["Buildings/Shop/Counter/Spawner"],
            "_moneyStack": "Buildings/Shop/Counter/MoneyStack",
            "_stackParents": ["Buildings/Shop/Counter/S0", "Buildings/Shop/Counter/S1", "Buildings/Shop/Counter/S2"] } ],
        "children": [
          { "name": "S0", "position": [-1, 1, 0] }, { "name": "S1", "position": [0, 1, 0] },
          { "name": "S2", "position": [1, 1, 0] },
          { "name": "MoneyStack", "position": [6, 0, 0], "components": [
              { "type": "BoxCollider", "center": [0, 0.5, 0], "size": [3, 1, 4] }, { "type": "MoneyStack" } ] },
          { "name": "Spawner", "position": [0, 0, -3], "components": [
              { "type": "CustomerSpawner", "_startPoint": "Buildings/Shop/Counter/Start" } ] },
          { "name": "Start", "position": [15, 0, -3] } ] } ] } ] })";

// Construction ends with the Init scene running and no stage entered. The Game object carries
// DontDestroy, so its catalogues outlive the switch made by EnterStage.
class SalesWorld : public testsupport::StageWorld {
public:
    // The settings are read during construction and not kept, so a temporary is fine, and later
    // changes to a SalesData don't reach the world.
    explicit SalesWorld(const SalesData& data = {}) : StageWorld(Sheets(data), false) {
        // The templates go to disk before the Init scene loads, since its managers refer to them
        // by name.
        for (const auto& [name, object] : Templates())
            WriteTemplate(name, object);
        WriteScene("Init", kInitScene);
        world->LoadScene("Init");
        // The scene gets one frame before its item manager is looked up below.
        Step();
        // The catalogue is initialised by hand here, ahead of GivePlayer, which draws on its
        // pools.
        if (game::ItemInfoManager* items = game::GameManager::Item()) items->Initialize();
    }

    // A stage of the given objects after the ground and the player.
    void WriteStage(const std::string& objects, const std::string& start = StageStart()) const {
        // The texts are joined as they stand, so objects must be bare and comma-separated, like
        // kCounterBuilding, without brackets of their own. Empty objects leave just the start
        // part; an empty start before other objects would leave a stray comma and break the JSON.
        WriteScene("Stage", "[" + start + (objects.empty() ? "" : ", " + objects) + "]");
    }
    // Switches to the stage and runs its first frame.
    void EnterStage() {
        // Loads the fixed scene name that WriteStage uses, so a stage has to be written first.
        world->LoadScene("Stage");
        Step();
    }
    // Reads the balance in the player's data, not the money objects lying on the stage.
    int Money() const { return Data().Currency.GetAmount(game::CURRENCY_TYPE::MONEY); }
    game::PlayerBehaviour* Player() const { return game::GameManager::Player(); }
    // The Init scene places no player, so this can be null until a stage has been entered.
    game::CarryModule* PlayerCarry() const { return Player() ? Player()->CarryModule() : nullptr; }
    engine::SaveStore& Store() const { return world->Service<engine::SaveStore>(); }

    // Gives the player `count` goods of the kind from the kind's pool.
    void GivePlayer(game::ITEM_TYPE kind, int count) const {
        // Neither the player nor the item entry is checked for null: enter a stage first, and use
        // a kind listed in kInitScene.
        game::ItemInfo* info = game::GameManager::Item()->GetItem(kind);
        // Takes a separate good from the pool on each pass. A count of zero or less gives nothing,
        // and the count isn't compared with playerStrength here.
        for (int i = 0; i < count; ++i)
            PlayerCarry()->AddItem(info->GetPoolItem(), false, true);
    }

    // Opens the counter building in the saved data (before the stage is entered).
    void OpenCounter() const { Data().Building.GetBuildingData(10003)->IsOpen = true; }
    // Puts a kind on sale, or takes it off.
    static void SetOnSale(game::ITEM_TYPE kind, bool onSale, int level = 0) {
        // The order of level and onSale is swapped between the two calls. Since bool and int
        // convert to each other silently, a mix-up would still compile.
        game::GameManager::Counter()->SetFarmItemInfo(kind, level, onSale);
    }

    // Looks up a component by its object's full path, such as "Buildings/Shop/Counter/MoneyStack".
    // Null means either that the object wasn't found or that it lacks the component.
    template <class T> T* Find(const std::string& path) const {
        engine::Object* o = world->FindObject(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

} // namespace sales
