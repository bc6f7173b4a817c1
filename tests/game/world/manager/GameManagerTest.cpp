// The game manager: whether ads are active, the pause save, the per-stage
// registries emptied at stage entry before the new stage's objects register,
// and the farm templates' level fallback.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Registry.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/system/SceneHandler.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/save/ISave.hpp"
#include "game/world/stage/save/SaveManager.hpp"
#include "support/world/WorldCoreFixture.hpp"

using namespace game;
using namespace worldcore;

namespace game {

// Registers a save slot on its first frame, as the stage's savable objects do.
class CoreTestSlot : public engine::Component, public ISave {
public:
    // Filled from the scene document through Describe, and needed by the time OnStart registers
    // the slot under it.
    std::string Key;
    void OnStart() override { GameManager::RegisterSave(Key, this); }
    void Load(const std::string&, ReadReport&) override {}
    // The fixed text lets a test recognise this slot's entry in the store.
    std::string Save() override { return "slot"; }
    template <class F> static void Describe(F& f) { f.Field("Key", &CoreTestSlot::Key); }
};
// Registration lets a scene document create the component by its type name.
ENGINE_REGISTER_COMPONENT(CoreTestSlot);

// Stands in for the stage's player: empties the registries at its creation.
class CoreTestStageEntry : public engine::Component {
public:
    // The clear runs at creation while the slots register in OnStart, so it comes before them.
    // Done at a later point it could wipe entries the new stage had just made.
    void OnCreated() override { GameManager::Clear(); }
};
ENGINE_REGISTER_COMPONENT(CoreTestStageEntry);

// A field template's product and level, as farm templates carry them.
class CoreTestField : public engine::Component {
public:
    ITEM_TYPE ItemType = ITEM_TYPE::TOMATO;
    int Level = 0;
    template <class F> static void Describe(F& f) {
        f.Field("ItemType", &CoreTestField::ItemType).Field("Level", &CoreTestField::Level);
    }
};
ENGINE_REGISTER_COMPONENT(CoreTestField);

} // namespace game

namespace {

CoreWorld MakeWorld() {
    return CoreWorld(DefaultSheets({{10001, "Upgrade"}}, {{10001, 0}}));
}

} // namespace

// Either condition is enough: the first stage needs building 10001 open, while stage 20000 passes
// with it closed.
TEST(GameManagerTest, AdsAreActiveFromTheSecondStageOrOnceBuilding10001IsOpen) {
    const struct {
        int stage;
        bool gateOpen;
        bool active;
    } cases[] = {{10000, false, false}, {10000, true, true}, {20000, false, true}};
    for (const auto& c : cases) {
        // A new world for each case keeps the stage and the open flag of the case before from
        // leaking in.
        CoreWorld w = MakeWorld();
        w.WriteScene("Stage", std::string("[") + kGameObject + "]");
        w.Enter("Stage");
        // Both values are set after the scene has been entered, so the answer has to follow the
        // current user data and not a state kept from the start.
        w.Data().Stage.CurrentStageID = c.stage;
        w.Data().Building.GetBuildingData(10001)->IsOpen = c.gateOpen;
        EXPECT_EQ(GameManager::IsADActive(), c.active) << c.stage << " " << c.gateOpen;
    }
}

// No SceneHandler is added to the system object here, so the start completes without going on to a
// stage, and no player is bound.
TEST(GameManagerTest, StartsTheClockReadsTheConfigAndLoadsNothingWithoutAScene) {
    CoreWorld w = MakeWorld();
    w.WriteScene("GameInit", std::string("[") + kGameObject + "]");
    w.Enter("GameInit");
    EXPECT_TRUE(GameManager::IsInited());
    EXPECT_EQ(GameManager::Config().CUSTOMER_ORDER_WAIT_TIME, 60);
    EXPECT_TRUE(w.system->GetComponent<TimeManager>()->IsActivate());
    EXPECT_NE(GameManager::Save(), nullptr);
    EXPECT_EQ(GameManager::Player(), nullptr);
}

TEST(GameManagerTest, TheStartLoadsTheSceneOfTheSavedStage) {
    for (int stage : {10000, 20000}) {
        CoreWorld w = MakeWorld();
        // With this component on the system object the start goes on to load the stage's scene.
        w.system->AddComponent<SceneHandler>();
        w.WriteScene("GameInit", R"([ { "name": "Game", "components": [
            { "type": "BuildingManager" }, { "type": "TutorialManager" }, { "type": "CurrencyDataBase" },
            { "type": "GameManager" }, { "type": "DontDestroy" } ] } ])");
        // Both stage scenes exist in each run, so a wrong choice shows up as the wrong scene name
        // and not as a failed load.
        for (const char* scene : {"Farm_10000", "Farm_20000"})
            w.WriteScene(scene, "[]");
        // The stage has to be set before "GameInit" is entered, because the start picks the scene
        // from it.
        w.Data().Stage.CurrentStageID = stage;
        w.Enter("GameInit");
        w.RunSeconds(3.0f);
        EXPECT_EQ(w.world->ActiveSceneName(), "Farm_" + std::to_string(stage));
    }
}

TEST(GameManagerTest, AMissingTuningValueStopsTheStart) {
    auto sheets = DefaultSheets({{10001, "Upgrade"}}, {{10001, 0}});
    // This replaces the whole config table with a single row. That key is satisfied, and the log
    // then has to name one of the missing ones.
    sheets["SpecConfig"] = Sheet({"id:string", "value:string"}, {{"CUSTOMER_ORDER_WAIT_TIME", "60"}});
    CoreWorld w(std::move(sheets));
    w.WriteScene("GameInit", std::string("[") + kGameObject + "]");
    w.Enter("GameInit");
    // The failed config does not escape from Enter; it shows as a manager that is not initialised
    // and as an error in the log.
    EXPECT_FALSE(GameManager::IsInited());
    EXPECT_TRUE(engine::Log::Contains("AD_BUFF_ITEM_SPAWN_TIME", engine::LogLevel::Error));
}

TEST(GameManagerTest, PauseWithoutAPlayerWritesNothing) {
    CoreWorld w = MakeWorld();
    w.WriteScene("GameInit", std::string("[") + kGameObject + R"(,
        { "name": "Slot", "components": [ { "type": "CoreTestSlot", "Key": "Counter_10000" } ] } ])");
    w.Enter("GameInit");
    // The slot must be registered first, or the missing key after the pause would prove nothing.
    ASSERT_TRUE(GameManager::Save()->IsRegistered("Counter_10000"));
    w.world->SetApplicationPause(true);
    EXPECT_FALSE(w.world->Service<engine::SaveStore>().HasKey("Counter_10000"));
    // A direct SaveAll writes the same slot, which shows that it was the pause that held back and
    // not the slot.
    EXPECT_TRUE(GameManager::Save()->SaveAll());
    EXPECT_EQ(w.world->Service<engine::SaveStore>().LoadText("Counter_10000"), "slot");
}

TEST(GameManagerTest, StageEntryEmptiesTheRegistriesBeforeTheStageRegisters) {
    CoreWorld w = MakeWorld();
    // The game manager survives stage changes, as "GameInit" keeps it.
    w.WriteScene("GameInit", R"([ { "name": "Game", "components": [
        { "type": "BuildingManager" }, { "type": "TutorialManager" }, { "type": "CurrencyDataBase" },
        { "type": "GameManager" }, { "type": "DontDestroy" } ] } ])");
    // The stage has no game manager of its own and relies on the one kept from "GameInit". Its
    // player object carries the clear, and the slot and the building register after it.
    const std::string stage = R"([
        { "name": "Player", "components": [ { "type": "CoreTestStageEntry" } ] },
        { "name": "Slot", "components": [ { "type": "CoreTestSlot", "Key": "Counter_10000" } ] },
        { "name": "Buildings", "components": [ { "type": "StageBuildingHelper", "_buildings": ["Buildings/Office"] } ],
          "children": [ )" + BuildingObject("Buildings", "Office", "UnlockBuilding", 10001) +
                              "] } ]";
    w.WriteScene("Farm_10000", stage);
    w.Enter("GameInit");
    w.Enter("Farm_10000");
    ASSERT_NE(GameManager::Building()->GetBuilding(10001), nullptr);
    // A Ref turns false once its object is gone, so it can be tested after the second entry, where
    // a raw pointer would dangle.
    engine::Ref<BuildingBehaviour> first(GameManager::Building()->GetBuilding(10001));

    // Entering the same stage again registers the same keys and ids afresh.
    engine::Log::ClearCaptured();
    w.Enter("Farm_10000");
    EXPECT_FALSE(engine::Log::Contains("Counter_10000", engine::LogLevel::Error));
    EXPECT_TRUE(GameManager::StageLoadError().empty());
    // One slot after two visits means the first visit's entry was removed; a count of 2 would mean
    // it had stayed.
    EXPECT_EQ(GameManager::Save()->Count(), 1u);
    EXPECT_FALSE(first) << "the first visit's building is gone";
    ASSERT_NE(GameManager::Building()->GetBuilding(10001), nullptr);
    EXPECT_EQ(GameManager::Building()->Buildings().size(), 1u);
}

// The farm made is the one with the highest level that does not exceed the level asked for, among
// templates of the same kind.
TEST(GameManagerTest, InstantiateFarmFallsBackToLowerLevels) {
    CoreWorld w = MakeWorld();
    w.WriteTemplate("FieldTomato0", R"({ "name": "FieldTomato0", "components": [
        { "type": "CoreTestField", "ItemType": "TOMATO", "Level": 0 } ] })");
    w.WriteTemplate("FieldTomato2", R"({ "name": "FieldTomato2", "components": [
        { "type": "CoreTestField", "ItemType": "TOMATO", "Level": 2 } ] })");
    w.WriteTemplate("FieldCorn1", R"({ "name": "FieldCorn1", "components": [
        { "type": "CoreTestField", "ItemType": "CORN", "Level": 1 } ] })");
    w.WriteScene("Stage", R"([ { "name": "Game", "components": [
        { "type": "BuildingManager", "_farmTemplates": ["FieldTomato0", "FieldTomato2", "FieldCorn1"] } ] } ])");
    w.Enter("Stage");
    BuildingManager* registry = w.world->FindObject("Game")->GetComponent<BuildingManager>();

    // Tomato exists at levels 0 and 2, so level 3 falls to 2 and level 1 falls to 0. Corn exists
    // at level 1 alone, and a request for 0 does not climb up to it. Wheat has no template, so it
    // gives null.
    const struct {
        ITEM_TYPE item;
        int level;
        const char* made; // nullptr: none
    } cases[] = {
        {ITEM_TYPE::TOMATO, 3, "FieldTomato2"}, {ITEM_TYPE::TOMATO, 2, "FieldTomato2"},
        {ITEM_TYPE::TOMATO, 1, "FieldTomato0"}, {ITEM_TYPE::CORN, 0, nullptr},
        {ITEM_TYPE::WHEAT, 5, nullptr},
    };
    for (const auto& c : cases) {
        CoreTestField* field = registry->InstantiateFarm<CoreTestField>(c.item, c.level);
        if (!c.made) {
            EXPECT_EQ(field, nullptr) << static_cast<int>(c.item) << " " << c.level;
            continue;
        }
        ASSERT_NE(field, nullptr) << c.made;
        // The copy keeps its template's name, which tells the test which template was chosen.
        EXPECT_EQ(field->GetObject()->Name(), c.made);
        EXPECT_TRUE(field->GetObject()->ActiveInHierarchy()) << "a fresh copy, not the template";
    }
}
