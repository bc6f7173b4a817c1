#pragma once
// A world with small data tables served from memory and the player data's
// hooks recording what they are asked to do.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/specdata/SheetLoader.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/userdata/UserDataContainer.hpp"
#include "game/userdata/UserDataHooks.hpp"

namespace userdata_test {

using game::SheetJson;

// A sheet from (header, cells) columns.
inline SheetJson Sheet(const std::vector<std::pair<std::string, std::vector<std::string>>>& columns) {
    SheetJson sheet = SheetJson::object();
    for (const auto& [header, cells] : columns)
        sheet[header] = cells;
    return sheet;
}

// Buildings: 10001 a stall with levels 0..2, 10002 a farm of item 7 with
// levels 0..1, 10003 a worker house, 10004 a factory with one level.
// Upgrades: 1 and 2 raise PLAYER_SPEED in stage 10000's group, 3
// PLAYER_STRENGTH in stage 20000's, 4 EMPLOYEE_SPEED in 10000's.
// Guide: BUILD 10001 to 1, SELL any to 10, UPGRADE 1 to 1, BUILD 10001 to 3.
// Star levels cost 100, 100, 200. Three tree nodes. Three shop offers.
inline SheetJson SmallSpecData() {
    SheetJson d = SheetJson::object();
    d["SpecBuilding"] = Sheet({{"id:int", {"10001", "10002", "10003", "10004"}},
                               {"nameKey:string", {"STALL", "TOMATO_FARM", "WORKER", "KETCHUP"}},
                               {"stage:int", {"10000", "10000", "10000", "10000"}},
                               {"buildingType:BUILDING_TYPE", {"Stall", "Farm", "Employee", "Factory"}}});
    d["SpecBuildingLevel"] = Sheet(
        {{"id:int", {"1", "2", "3", "4", "5", "6", "7"}},
         {"buildingID:int", {"10001", "10001", "10001", "10002", "10002", "10003", "10004"}},
         {"level:int", {"0", "1", "2", "0", "1", "0", "0"}},
         {"conditionType:CONDITION_TYPE", {"None", "Guide", "Building", "None", "None", "None", "None"}},
         {"condition:int", {"0", "2", "10002", "0", "0", "0", "0"}},
         {"cost:int", {"10", "20", "30", "50", "60", "5", "5"}},
         {"exp:int", {"5", "6", "7", "100", "0", "0", "0"}},
         {"value1:int", {"0", "0", "0", "7", "7", "4", "9"}}});
    d["SpecUpgrade"] = Sheet({{"id:int", {"1", "2", "3", "4"}},
                              {"groupID:int", {"10000", "10000", "20000", "10000"}},
                              {"parameterType:PARAMETER_TYPE",
                               {"PLAYER_SPEED", "PLAYER_SPEED", "PLAYER_STRENGTH", "EMPLOYEE_SPEED"}}});
    d["SpecUpgradeLevel"] = Sheet({{"id:int", {"1", "2", "3", "4", "5"}},
                                   {"upgradeID:int", {"1", "1", "2", "3", "4"}},
                                   {"level:int", {"1", "2", "1", "1", "1"}},
                                   {"value:int", {"10", "20", "5", "7", "3"}},
                                   {"cost:int", {"100", "200", "50", "1", "0"}}});
    d["SpecParameter"] =
        Sheet({{"id:int", {"1", "2", "3"}},
               {"parameter:PARAMETER_TYPE", {"PLAYER_SPEED", "PLAYER_SPEED_RATE", "EMPLOYEE_SPEED"}},
               {"value:int", {"400", "100", "300"}},
               {"isRate:bool", {"false", "true", "false"}},
               {"iconKey:string", {"a", "b", "c"}},
               {"nameKey:string", {"A", "B", "C"}}});
    d["SpecGuide"] = Sheet({{"id:int", {"0", "1", "2", "3"}},
                            {"groupID:int", {"10000", "10000", "10000", "10000"}},
                            {"quest_type:QUEST_TYPE", {"BUILD", "SELL", "UPGRADE", "BUILD"}},
                            {"flag:int", {"10001", "0", "1", "10001"}},
                            {"progress:int", {"1", "10", "1", "3"}}});
    d["SpecStarLevel"] = Sheet({{"id:int", {"1", "2", "3"}},
                                {"cost:int", {"100", "100", "200"}},
                                {"star:int", {"1", "2", "3"}},
                                {"money:int", {"10", "20", "30"}}});
    d["SpecStage"] = Sheet({{"id:int", {"10000", "20000"}},
                            {"farmName:string", {"Green", "Sunny"}},
                            {"moneyID:int", {"10000", "10000"}},
                            {"sceneName:string", {"Farm_10000", "Farm_20000"}}});
    d["SpecShop"] = Sheet({{"id:int", {"1", "2", "3"}},
                           {"packageID:string", {"starter_pack", "gems", "Capital_Pack"}},
                           {"purchaseType:PURCHASE_TYPE", {"IAP", "IAP", "IAP"}},
                           {"dolloar:float", {"0.99", "1.99", "2.99"}},
                           {"oneTime:bool", {"true", "false", "false"}},
                           {"reward:REWARD_TYPE", {"AD_REMOVE", "GEM", "CASH"}},
                           {"amount:int", {"1", "100", "5000"}}});
    d["SpecTree"] =
        Sheet({{"id:int", {"0", "1", "2"}},
               {"parameterType:PARAMETER_TYPE", {"PLAYER_SPEED", "PLAYER_SPEED", "EMPLOYEE_SPEED"}},
               {"value:int", {"5", "5", "1"}},
               {"cost:int", {"1", "2", "3"}}});
    return d;
}

class UserDataFixture : public ::testing::Test {
protected:
    explicit UserDataFixture(engine::WorldOptions options = {}) : world(std::move(options)) {}

    void SetUp() override {
        world.MakeCurrent();
        engine::Log::ClearCaptured();
        game::SheetLoader::UnloadAllTables();
        game::SheetLoader::SetReader([this](std::string_view name) -> std::optional<std::string> {
            if (name != "SpecData") return std::nullopt;
            return SheetJson{{"jsonObject", specData}}.dump();
        });
        world.CreateObject("Specs")->AddComponent<game::SpecDataManager>();
        auto& h = game::UserDataHooks::Of(world);
        h.notify = [this](game::EVENT_TYPE e) { events.push_back(e); };
        h.unixTimeNow = [this] { return now; };
        h.sendGuideClear = [this](int index) { guideClears.push_back(index); };
        h.openLevelUpPopup = [this](int star, int money) { popups.emplace_back(star, money); };
        h.destroyBanner = [this] { ++bannersDestroyed; };
        h.onWorkerUpgrade = [this](int id) { workerUpgrades.push_back(id); };
    }
    void TearDown() override {
        game::SheetLoader::SetReader({});
        game::SheetLoader::UnloadAllTables();
    }

    game::UserDataHooks& Hooks() { return game::UserDataHooks::Of(world); }
    engine::SaveStore& Store() { return world.Service<engine::SaveStore>(); }
    // A new game's container, initialised.
    std::unique_ptr<game::UserDataContainer> NewGame() {
        auto data = std::make_unique<game::UserDataContainer>();
        data->Initialize();
        return data;
    }
    int Count(game::EVENT_TYPE e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    void Steps(int frames, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i)
            world.Step(dt);
    }

    engine::World world;
    SheetJson specData = SmallSpecData();
    int64_t now = 1'800'000'000;
    std::vector<game::EVENT_TYPE> events;
    std::vector<int> guideClears;
    std::vector<std::pair<int, int>> popups;
    std::vector<int> workerUpgrades;
    int bannersDestroyed = 0;
};

} // namespace userdata_test
