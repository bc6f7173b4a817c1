/*
 * Gives each test its own engine world and turns what the player data reports to the layers above
 * into plain vectors and counters. SetUp makes the world current, serves the tables, creates the
 * spec and system components, and finally connects one recorder object to the event bus and to six
 * interfaces. The recorder holds a reference to the fixture and writes straight into its fields,
 * which tests then read. Time moves only through the helpers: one holds the clock at a second, one
 * fires its subscribers, one steps frames. TearDown disconnects the recorder and withdraws the
 * tables, because the table loader is shared between tests.
 */
#pragma once
// A world with small data tables served from memory, a bare system object
// whose event bus the fixture listens to, a held game clock, and recorders in
// place of the layers above the player data (telemetry, the level-up popup,
// the banner, the workers, the guide pointer and the world save slots).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/specdata/SheetLoader.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/system/EventManager.hpp"
#include "game/system/GameClock.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/IAds.hpp"
#include "game/userdata/IGuidePointer.hpp"
#include "game/userdata/ILevelUpPopup.hpp"
#include "game/userdata/ITelemetry.hpp"
#include "game/userdata/IWorkerUpgrades.hpp"
#include "game/userdata/IWorldSaveSlots.hpp"
#include "game/userdata/UserDataContainer.hpp"
#include "support/MemorySheets.hpp"

namespace userdata_test {

using game::SheetJson;
using testsupport::Sheet;

// Buildings: 10001 a stall with levels 0..2, 10002 a farm of item 7 with
// levels 0..1, 10003 a worker house, 10004 a factory with one level.
// Upgrades: 1 and 2 raise PLAYER_SPEED in stage 10000's group, 3
// PLAYER_STRENGTH in stage 20000's, 4 EMPLOYEE_SPEED in 10000's.
// Guide: BUILD 10001 to 1, SELL any to 10, UPGRADE 1 to 1, BUILD 10001 to 3.
// Star levels cost 100, 100, 200. Three tree nodes. Three shop offers.
inline SheetJson SmallSpecData() {
    // Tables are stored by column: each key is a column name with its type, and the cells are
    // text. Row n is made of the nth cell of every column, so a new row needs one more cell in
    // each list of that table, or the rows shift against each other.
    SheetJson d = SheetJson::object();
    d["SpecBuilding"] = Sheet({{"id:int", {"10001", "10002", "10003", "10004"}},
                               {"nameKey:string", {"STALL", "TOMATO_FARM", "WORKER", "KETCHUP"}},
                               {"stage:int", {"10000", "10000", "10000", "10000"}},
                               {"buildingType:BUILDING_TYPE", {"Stall", "Farm", "Employee", "Factory"}}});
    // Building levels count from 0. Building 10001 has one level of each condition kind: level 0
    // is free of conditions, level 1 names guide value 2, and level 2 names building 10002. The
    // farm's level 0 carries 100 exp, the same number as the first star level's cost.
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
    // Upgrade levels count from 1, unlike building levels. Upgrade 1 is the only one with a second
    // level (value 10 for 100, then 20 for 200), and upgrade 4 costs nothing, which covers the
    // zero price.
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
    // Steps 0 and 3 both ask for BUILD of 10001 and differ only in the progress wanted, 1 against
    // 3, so a test can meet the same target at two points of the guide.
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
    // The first offer is the only one marked oneTime, and each offer has a different reward type.
    d["SpecShop"] = Sheet({{"id:int", {"1", "2", "3"}},
                           {"packageID:string", {"starter_pack", "gems", "Capital_Pack"}},
                           {"purchaseType:PURCHASE_TYPE", {"IAP", "IAP", "IAP"}},
                           {"dolloar:float", {"0.99", "1.99", "2.99"}},
                           {"oneTime:bool", {"true", "false", "false"}},
                           {"reward:REWARD_TYPE", {"AD_REMOVE", "GEM", "CASH"}},
                           {"amount:int", {"1", "100", "5000"}}});
    // Nodes count from 0. The first two raise the same parameter by 5 each, so a sum over nodes
    // (10) can be told from the value of a single node (5).
    d["SpecTree"] =
        Sheet({{"id:int", {"0", "1", "2"}},
               {"parameterType:PARAMETER_TYPE", {"PLAYER_SPEED", "PLAYER_SPEED", "EMPLOYEE_SPEED"}},
               {"value:int", {"5", "5", "1"}},
               {"cost:int", {"1", "2", "3"}}});
    return d;
}

class UserDataFixture : public ::testing::Test {
protected:
    // A derived fixture can pass its own world options, such as a save directory. They are moved
    // into the world, which is built before every other member.
    explicit UserDataFixture(engine::WorldOptions options = {}) : world(std::move(options)) {}

    void SetUp() override {
        // Comes first so that code reaching for the current world during the rest of the setup
        // finds this one.
        world.MakeCurrent();
        // Captured log lines belong to the whole process. Without this, a message from an earlier
        // test could satisfy a Log::Contains check in this one.
        engine::Log::ClearCaptured();
        game::SheetLoader::UnloadAllTables();
        // The function reads specData when a sheet is requested, not when it is installed. It
        // captures the fixture by pointer, so TearDown has to replace it before the fixture dies.
        // Any name other than "SpecData" is answered with no value.
        testsupport::ServeSheets([this](std::string_view name) -> std::optional<std::string> {
            if (name != "SpecData") return std::nullopt;
            return SheetJson{{"jsonObject", testsupport::CompleteSheets(specData)}}.dump();
        });
        // Created after the sheet function is installed, so that whatever it loads comes from
        // memory.
        world.CreateObject("Specs")->AddComponent<game::SpecDataManager>();
        // The system object's manager stays switched off, so no boot runs.
        engine::Object* system = world.CreateObject("SystemManager");
        // The recorder joins the bus before the clock is set and before any test code runs, so
        // events notified from there on are recorded.
        system->AddComponent<game::EventManager>()->AddListener(&upcalls);
        system->AddComponent<game::SystemManager>()->SetEnabled(false);
        SetNow(now);
        // All six interfaces lead to the same member object. The world is only lent the pointer:
        // the fixture owns the recorder, and TearDown sets each entry back to null.
        game::SetUpward<game::ITelemetry>(world, &upcalls);
        game::SetUpward<game::ILevelUpPopup>(world, &upcalls);
        game::SetUpward<game::IAds>(world, &upcalls);
        game::SetUpward<game::IWorkerUpgrades>(world, &upcalls);
        game::SetUpward<game::IGuidePointer>(world, &upcalls);
        game::SetUpward<game::IWorldSaveSlots>(world, &upcalls);
    }
    void TearDown() override {
        // The world outlives the recorders: it calls none of them from here on.
        if (auto* bus = world.FindObjectOfType<game::EventManager>(true)) bus->RemoveAllOf(&upcalls);
        // Members are destroyed in reverse order of declaration, so the recorder goes first and
        // the world last. An interface added to SetUp needs its null line here too.
        game::SetUpward<game::ITelemetry>(world, nullptr);
        game::SetUpward<game::ILevelUpPopup>(world, nullptr);
        game::SetUpward<game::IAds>(world, nullptr);
        game::SetUpward<game::IWorkerUpgrades>(world, nullptr);
        game::SetUpward<game::IGuidePointer>(world, nullptr);
        game::SetUpward<game::IWorldSaveSlots>(world, nullptr);
        // Replaces the function that captured this fixture, so that no later sheet request runs it
        // with a dangling pointer.
        testsupport::ServeSheets({});
        game::SheetLoader::UnloadAllTables();
    }

    // The game's time stands at `seconds` (the game clock's read).
    void SetNow(int64_t seconds) {
        // The value is kept in the field as well as in the clock, so a test can move on relative
        // to it, for example SetNow(now + 60) for a minute later.
        now = seconds;
        game::GameClock::Of(world).Hold(now);
    }
    // One tick of the game clock's once-a-second subscribers.
    void SecondTick() { game::GameClock::Of(world).Tick(); }
    engine::SaveStore& Store() { return world.Service<engine::SaveStore>(); }
    // A new game's container, initialised.
    std::unique_ptr<game::UserDataContainer> NewGame() {
        // The caller owns the container, and each call makes a separate one.
        auto data = std::make_unique<game::UserDataContainer>();
        data->Initialize();
        return data;
    }
    int Count(game::EVENT_TYPE e) const {
        // Counts every notification since the world was set up, so a test interested in one action
        // compares against an earlier count or clears events first.
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    // With the default dt, 60 frames make about one second of world time.
    void Steps(int frames, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i)
            world.Step(dt);
    }

    // Declared first on purpose for lifetime: the members below can be built with the world in
    // place, and it is destroyed after them.
    engine::World world;
    // Filled during construction, so a derived fixture can change rows in its constructor and have
    // them served from SetUp on.
    SheetJson specData = SmallSpecData();
    int64_t now = 1'800'000'000;
    std::vector<game::EVENT_TYPE> events;
    std::vector<int> guideClears;
    // Each pair is star first, then money, in the order the popups were requested.
    std::vector<std::pair<int, int>> popups;
    std::vector<int> workerUpgrades;
    int bannersDestroyed = 0;
    int arrowsHidden = 0;
    // Guide progress goes on to the container's guide part unless a test catches it.
    std::function<void(game::QUEST_TYPE, int flag, int amount)> onGuideProgress;
    // May stay empty, in which case a request to save the world slots does nothing.
    std::function<void()> onSaveWorldSlots;

    // One object takes on every role, so a single address serves for connecting and disconnecting.
    // It is declared as the last member, after all the fields it writes to.
    struct Upcalls : game::IEventListener,
                     game::ITelemetry,
                     game::ILevelUpPopup,
                     game::IAds,
                     game::IWorkerUpgrades,
                     game::IGuidePointer,
                     game::IWorldSaveSlots {
        explicit Upcalls(UserDataFixture& f) : fixture(f) {}
        UserDataFixture& fixture;
        // The recorder reports itself as listening at all times, so no notification is skipped on
        // its account.
        bool IsEventListening() override { return true; }
        // Only the type is kept. A test that needs the message's contents has to add its own
        // listener.
        void OnEventNotify(game::EVENT_TYPE e, const game::EventMessage&) override {
            fixture.events.push_back(e);
        }
        void SendGuideClear(int index) override { fixture.guideClears.push_back(index); }
        void OpenLevelUpPopup(int star, int money) override { fixture.popups.emplace_back(star, money); }
        void DestroyBanner() override { ++fixture.bannersDestroyed; }
        void OnWorkerUpgrade(int id) override { fixture.workerUpgrades.push_back(id); }
        // When a test has set onGuideProgress, the call ends there and the container's guide data
        // is not touched. Otherwise the qualified call runs the interface's own implementation,
        // which a plain Progress call would not do: it would come back here and recurse without
        // end.
        void Progress(game::UserDataContainer& data, game::QUEST_TYPE t, int flag, int amount) override {
            if (fixture.onGuideProgress)
                fixture.onGuideProgress(t, flag, amount);
            else
                game::IGuidePointer::Progress(data, t, flag, amount);
        }
        void HideIndicator() override { ++fixture.arrowsHidden; }
        void SaveAll() override {
            // Calling an empty std::function throws, hence the check.
            if (fixture.onSaveWorldSlots) fixture.onSaveWorldSlots();
        }
    } upcalls{*this};
};

} // namespace userdata_test
