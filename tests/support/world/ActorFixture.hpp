#pragma once
// A small game for the characters, goods and farms: the real data tables and
// templates, and test versions of the three scenes (a system object, a game
// manager with the catalogues, and a stage with ground and the farmer). The
// fixture wires the world as the game does (InstallGame), lends its own boot
// steps (the saved game is the test's) and goods' bubbles, boots through the
// scenes and stops once the farmer has started on the stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/InputSystem.hpp"
#include "game/GameSetup.hpp"
#include "game/specdata/SheetLoader.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/system/IBootSteps.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/Frames.hpp"
#include "support/MemorySheets.hpp"
#include "support/TempDir.hpp"

namespace actors_test {

using testsupport::kFrame;

inline const char* kBootScene = R"({ "scene": "Boot", "objects": [
  { "name": "SystemManager", "components": [
      { "type": "SystemManager", "_eventManager": "SystemManager", "_sceneHandler": "SystemManager" },
      { "type": "DontDestroy" }, { "type": "EventManager" }, { "type": "SceneHandler" },
      { "type": "SpecDataManager" }, { "type": "UserDataManager" } ] } ] })";

inline const char* kGameInitScene = R"({ "scene": "GameInit", "objects": [
  { "name": "GameManager", "components": [ { "type": "GameManager" }, { "type": "DontDestroy" } ],
    "children": [
      { "name": "Items", "components": [ { "type": "ItemInfoManager",
          "_items": [
            { "itemType": "TOMATO", "_icon": "Icons/icon_item_tomato", "model": ["Item_TOMATO"] },
            { "itemType": "CORN", "_icon": "Icons/icon_item_corn", "model": ["Item_CORN"] },
            { "itemType": "WHEAT", "_icon": "Icons/icon_item_wheat", "model": ["Item_WHEAT"] },
            { "itemType": "TOMATO", "_icon": "Icons/icon_item_corn", "model": ["Item_CORN"] } ],
          "_crateTemplate": "Crate", "_stackTemplate": "StackCrate" } ] },
      { "name": "Buildings", "components": [ { "type": "BuildingManager",
          "_farmTemplates": ["Farm_TOMATO_0", "Farm_TOMATO_1", "Farm_TOMATO_2", "Farm_CORN_0"] } ] },
      { "name": "Input", "components": [ { "type": "InputManager", "JoyStick": "GameManager/Joystick" } ] },
      { "name": "Joystick", "components": [ { "type": "VirtualJoystick" } ] } ] } ] })";

inline const char* kStageScene = R"({ "scene": "Farm_10000", "objects": [
  { "name": "Ground", "components": [ { "type": "NavSurface", "center": [0, -0.5, 0], "size": [60, 1, 60] } ] },
  { "template": "Player", "name": "Player", "position": [0, 0, -10] } ] })";

// A bubble that records what it is told; closing hides it at once.
class TestBubble : public engine::Component, public game::IStackBubble, public game::IFullBubble {
public:
    void InitializeItem(game::ITEM_TYPE type, engine::Transform* t) override {
        item = type;
        target = t;
        ++pops;
    }
    void InitializeCurrency(game::CURRENCY_TYPE, engine::Transform* t) override {
        target = t;
        ++pops;
    }
    void SetStackAmount(int value) override {
        amount = value;
        ++pops;
    }
    void InitializeBubble(engine::Transform* t, bool follows) override {
        target = t;
        follow = follows;
        ++pops;
    }
    void Shake() override { ++pops; }
    void Close() override {
        ++closes;
        GetObject()->SetActive(false);
    }
    bool Shown() const { return GetObject()->ActiveSelf(); }

    game::ITEM_TYPE item = game::ITEM_TYPE::TOMATO;
    engine::Transform* target = nullptr;
    bool follow = false;
    int amount = -1, pops = 0, closes = 0;
};

inline TestBubble* AsTestBubble(engine::Component* c) {
    return dynamic_cast<TestBubble*>(c);
}

class ActorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        testsupport::ServeSheets({});
        game::SheetLoader::UnloadAllTables();
        game::SheetLoader::SetDataDirectory(FARMSTAND_DATA_DIR);
        std::filesystem::create_directory_symlink(std::filesystem::path(FARMSTAND_DATA_DIR) / "atlases",
                                                  dir.Path() / "atlases");
        // The real templates, each linked, beside any a test writes itself.
        std::filesystem::create_directories(dir.Path() / "templates");
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(FARMSTAND_DATA_DIR) / "templates"))
            std::filesystem::create_symlink(entry.path(), dir.Path() / "templates" / entry.path().filename());
        dir.Write("scenes/Boot.json", kBootScene);
        dir.Write("scenes/GameInit.json", GameInitScene());
        dir.Write("scenes/Farm_10000.json", StageScene());

        engine::WorldOptions options;
        options.dataDir = dir.Str();
        options.saveDir = (dir.Path() / "save").string();
        options.seed = 4242;
        world = std::make_unique<engine::World>(std::move(options));
        world->MakeCurrent();
        game::InstallGame(*world);
        game::SetUpward<game::IBootSteps>(*world, &bootSteps);
        game::SetUpward<game::IItemBubbles>(*world, &bubbles);
        BeforeBoot();
        world->LoadScene("Boot");
        ASSERT_TRUE(RunUntil(60 * 20, [this] {
            if (auto* items = game::GameManager::Item()) items->Initialize();
            game::PlayerBehaviour* p = game::GameManager::Player();
            return world->ActiveSceneName() == "Farm_10000" && p && p->IsStarted();
        })) << "the test stage did not come up";
    }

    void TearDown() override {
        world.reset(); // before the lent boot steps and bubbles it may still call
        testsupport::ServeSheets({});
        game::SheetLoader::UnloadAllTables();
        game::SheetLoader::SetDataDirectory({});
    }

    // The tables load as in the game; the saved game is the test's; the
    // login counts as done at once.
    struct BootSteps : game::IBootSteps {
        explicit BootSteps(ActorFixture& f) : fixture(f) {}
        ActorFixture& fixture;
        void LoadTables() override { game::SpecDataManager::Instance()->LoadSpecData(); }
        void LoadUserData() override {
            game::UserDataManager::Instance()->SetUserDataContainer(fixture.savedGame);
        }
        bool IsUserDataLoaded() override { return game::UserDataManager::Instance()->IsLoaded; }
    };
    // Count bubbles and owned signs are new objects; carriers' signs come from a pool.
    struct Bubbles : game::IItemBubbles {
        explicit Bubbles(ActorFixture& f) : fixture(f) {}
        ActorFixture& fixture;
        engine::Component* Make(const char* name) {
            engine::Object* o = fixture.world->CreateObject(name);
            o->SetActive(false);
            return o->AddComponent<TestBubble>();
        }
        engine::Component* GetStackBubble() override { return Make("StackBubble"); }
        engine::Component* CreateFullBubble() override { return Make("OwnFullBubble"); }
        engine::Component* GetFullBubble() override {
            for (auto& b : fixture.fullPool)
                if (b && !b->GetObject()->ActiveSelf()) return b.Get();
            fixture.fullPool.emplace_back(Make("PooledFullBubble"));
            return fixture.fullPool.back().Get();
        }
    };

    // The scene documents; a test may give its own.
    virtual std::string GameInitScene() const { return kGameInitScene; }
    virtual std::string StageScene() const { return kStageScene; }
    // Runs before the boot (lent pieces, saved game, documents).
    virtual void BeforeBoot() {}

    void Step(int frames = 1) { testsupport::Step(*world, frames); }
    void StepSeconds(float seconds) { Step(testsupport::Frames(seconds)); }
    bool RunUntil(int maxFrames, const std::function<bool()>& done) {
        return testsupport::RunUntil(*world, maxFrames, done);
    }

    game::PlayerBehaviour* Player() const { return game::GameManager::Player(); }
    game::CarryModule* Carry() const { return Player()->CarryModule(); }
    game::ItemInfo* Info(game::ITEM_TYPE type) const { return game::GameManager::Item()->GetItem(type); }
    // A fresh pooled good of the kind, shown at `position`.
    game::ItemBehaviour* Good(game::ITEM_TYPE type, engine::Vec3 position = {0, 0, 0}) const {
        game::ItemBehaviour* good = Info(type)->GetPoolItem();
        good->GetObject()->SetActive(true);
        good->GetTransform().SetPosition(position);
        return good;
    }
    engine::Object* Make(const std::string& templ, engine::Vec3 position = {0, 0, 0}) {
        engine::Object* o = world->Instantiate(world->Documents().GetTemplate(templ));
        o->GetTransform().SetPosition(position);
        return o;
    }
    int Parameter(game::PARAMETER_TYPE type) const { return (*game::UserDataManager::Parameter())[type]; }
    void SetParameter(game::PARAMETER_TYPE type, int value) {
        (*game::UserDataManager::Parameter())[type] = value;
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::World> world;
    std::string savedGame; // the player data document the boot applies ("" is a new game)
    std::vector<engine::Ref<engine::Component>> fullPool;
    BootSteps bootSteps{*this};
    Bubbles bubbles{*this};
};

} // namespace actors_test
