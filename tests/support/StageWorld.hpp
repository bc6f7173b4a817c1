#pragma once
// Small game worlds for unit tests of the game world, without the boot:
//
//   - SystemObjects: the game's own wiring (InstallGame), the persistent
//     system object (event bus, a switched-off system manager, optionally the
//     game clock) and a loaded new game;
//   - StageWorld: data sheets served from memory, those system objects, and
//     scene and template documents written into a temporary data directory;
//   - RealDataStage: a test on the real data set and documents, with those
//     system objects.
//
//   testsupport::StageWorld w(sheets);
//   w.WriteScene("Stage", R"([ { "name": "Game", ... } ])");
//   w.world->LoadScene("Stage");
//   w.RunSeconds(1.0f);
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/GameSetup.hpp"
#include "game/specdata/SheetLoader.hpp"
#include "game/system/DontDestroy.hpp"
#include "game/system/EventManager.hpp"
#include "game/system/SystemManager.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/stage/clock/TimeManager.hpp"
#include "support/Frames.hpp"
#include "support/MemorySheets.hpp"
#include "support/TempDir.hpp"

namespace testsupport {

struct SystemObjects {
    engine::Object* system = nullptr;
    game::EventManager* bus = nullptr;
    game::UserDataManager* userData = nullptr;

    // Both objects survive scene loads; the game is a new one.
    static SystemObjects Make(engine::World& world, bool withClock) {
        game::InstallGame(world);
        SystemObjects made;
        made.system = world.CreateObject("SystemManager");
        made.bus = made.system->AddComponent<game::EventManager>();
        made.system->AddComponent<game::SystemManager>()->SetEnabled(false);
        if (withClock) made.system->AddComponent<game::TimeManager>();
        made.system->AddComponent<game::DontDestroy>();
        engine::Object* data = world.CreateObject("UserDataManager");
        made.userData = data->AddComponent<game::UserDataManager>();
        data->AddComponent<game::DontDestroy>();
        made.userData->SetUserDataContainer("");
        return made;
    }
};

class StageWorld {
public:
    StageWorld(std::map<std::string, SheetJson> sheets, bool withClock) : _sheets(std::move(sheets)) {
        engine::Log::ClearCaptured();
        engine::WorldOptions options;
        options.dataDir = _dir.Str();
        options.saveDir = _dir.Str() + "/save";
        world = std::make_unique<engine::World>(std::move(options));
        world->MakeCurrent();
        const SystemObjects made = SystemObjects::Make(*world, withClock);
        system = made.system;
        bus = made.bus;
        userData = made.userData;
    }

    void WriteScene(const std::string& name, const std::string& objectsJson) const {
        _dir.Write("scenes/" + name + ".json",
                   R"({ "scene": ")" + name + R"(", "objects": )" + objectsJson + "}");
    }
    void WriteTemplate(const std::string& name, const std::string& objectJson) const {
        _dir.Write("templates/" + name + ".json",
                   R"({ "template": ")" + name + R"(", "object": )" + objectJson + "}");
    }
    // Frames of 1/60 s, as everywhere in the tests.
    void Step(int frames = 1) { testsupport::Step(*world, frames); }
    void RunSeconds(float seconds) { Step(Frames(seconds)); }
    double Time() const { return world->GetTime().time; }

    game::UserDataContainer& Data() const { return *userData->Container(); }

private:
    MemorySheets _sheets;
    TempDir _dir;

public:
    std::unique_ptr<engine::World> world;
    engine::Object* system = nullptr;
    game::EventManager* bus = nullptr;
    game::UserDataManager* userData = nullptr;
};

class RealDataStage : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        game::SheetLoader::UnloadAllTables();
        engine::WorldOptions options;
        options.dataDir = FARMSTAND_DATA_DIR;
        world = std::make_unique<engine::World>(std::move(options));
        world->MakeCurrent();
        game::SheetLoader::LoadAllTables();
        SystemObjects::Make(*world, true);
    }
    void TearDown() override { game::SheetLoader::UnloadAllTables(); }

    // Switches to the scene and runs its first frame.
    void Enter(const char* scene) {
        ASSERT_TRUE(world->LoadScene(scene));
        world->Step(kFrame);
        ASSERT_EQ(world->ActiveSceneName(), scene);
    }
    void Run(float seconds) { testsupport::Step(*world, Frames(seconds)); }
    bool RunUntil(int maxFrames, const std::function<bool()>& done) {
        return testsupport::RunUntil(*world, maxFrames, done);
    }

    std::unique_ptr<engine::World> world;
};

} // namespace testsupport
