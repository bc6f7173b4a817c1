// The first scene's system object and its boot sequence: the steps in order,
// the two waits, a failing step, and the developer restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/system/EventManager.hpp"
#include "game/system/IBootSteps.hpp"
#include "game/system/SceneHandler.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/Upward.hpp"
#include "game/world/stage/clock/TimeManager.hpp"
#include "platform/DeviceServices.hpp"
#include "platform/SimulatedSocialNetwork.hpp"
#include "support/TempDir.hpp"

using namespace game;

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Plain : IEventListener {
    bool IsEventListening() override { return true; }
    void OnEventNotify(EVENT_TYPE, const EventMessage&) override {}
};

// The real first scene, with a "GameInit" of our own so that nothing of the
// game starts.
class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        const std::filesystem::path data(FARMSTAND_DATA_DIR);
        dir.Write("scenes/Boot.json", ReadFile(data / "scenes/Boot.json"));
        dir.Write("templates/UISystem.json", ReadFile(data / "templates/UISystem.json"));
        std::filesystem::copy(data / "sounds", dir.Path() / "sounds",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        dir.Write("scenes/GameInit.json", R"({ "scene": "GameInit", "objects": [ { "name": "Game" } ] })");
        engine::WorldOptions o;
        o.dataDir = dir.Str();
        world = std::make_unique<engine::World>(std::move(o));
        SetUpward<IBootSteps>(*world, &steps);
        world->AddSceneEnteredListener([this](const std::string& s) { scenes.push_back(s); });
        ASSERT_TRUE(world->LoadScene("Boot"));
    }
    // The world goes before the steps it may still call.
    void TearDown() override { world.reset(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(1.0f / 60);
    }
    testsupport::TempDir dir;
    std::unique_ptr<engine::World> world;
    std::vector<std::string> calls;
    std::vector<std::string> scenes;
    bool loginDone = false;
    bool userLoaded = false;
    bool failUserData = false;

    // Records each step; the waits pass when the test says so.
    struct Steps : IBootSteps {
        explicit Steps(BootTest& t) : test(t) {}
        BootTest& test;
        void LoadTables() override { test.calls.push_back("tables"); }
        void StartLogin() override { test.calls.push_back("login"); }
        bool IsLoginDone() override { return test.loginDone; }
        void LoadUserData() override {
            if (test.failUserData) throw std::runtime_error("no save store");
            test.calls.push_back("userdata");
        }
        bool IsUserDataLoaded() override { return test.userLoaded; }
        void InitializeShop() override { test.calls.push_back("shop"); }
        void InitializeAds() override { test.calls.push_back("ads"); }
        void ClearGame() override { test.calls.push_back("clearGame"); }
        void ClearUserData() override { test.calls.push_back("clearUserData"); }
    } steps{*this};
};

} // namespace

TEST_F(BootTest, StepsRunInOrderAndWaitForLoginAndSavedGame) {
    Step(); // the first scene is built and starts
    EXPECT_EQ(calls, (std::vector<std::string>{"tables", "login"}));
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    SystemManager* system = SystemManager::Instance();
    EXPECT_EQ(system->GetObject()->Name(), "SystemManager");
    ASSERT_NE(SystemManager::Event(), nullptr);
    ASSERT_NE(SystemManager::Scene(), nullptr);
    ASSERT_NE(SystemManager::Time(), nullptr); // the game clock of the first scene
    EXPECT_EQ(SystemManager::Time(), system->GetComponent<TimeManager>());
    EXPECT_TRUE(system->IsBooting());

    Step(10); // the login has not succeeded: the boot waits without limit
    EXPECT_EQ(calls.size(), 2u);
    loginDone = true;
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"tables", "login", "userdata", "shop", "ads"}));
    Step(5);
    EXPECT_EQ(world->ActiveSceneName(), "Boot");

    // An event listener registered during the boot survives the direct switch.
    Plain listener;
    SystemManager::Event()->AddListener(&listener);
    userLoaded = true;
    Step(); // the wait passes and "GameInit" is asked for
    EXPECT_FALSE(system->IsBooting());
    Step(); // the switch happens at the next frame
    EXPECT_EQ(scenes, (std::vector<std::string>{"Boot", "GameInit"}));
    EXPECT_NE(world->FindObject("Game"), nullptr);
    // The system object lives on, with its bus untouched (no loading bar was used).
    EXPECT_EQ(SystemManager::Instance(), system);
    EXPECT_TRUE(SystemManager::Event()->IsRegistered(&listener));
    EXPECT_FALSE(SystemManager::Scene()->IsLoading());
    SystemManager::Event()->RemoveListener(&listener);

    // The social network answered on a later frame and was told of the activation.
    auto& social =
        static_cast<platform::SimulatedSocialNetwork&>(platform::DeviceServices::Of(*world).Social());
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(social.ActivationCount(), 1);
}

TEST_F(BootTest, AFailingStepEndsTheBootInTheFirstScene) {
    failUserData = true;
    loginDone = true;
    userLoaded = true;
    Step(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"tables", "login"})); // shop and ads never ran
    EXPECT_EQ(world->ActiveSceneName(), "Boot");
    EXPECT_FALSE(SystemManager::Instance()->IsBooting());
    EXPECT_TRUE(engine::Log::Contains("no save store", engine::LogLevel::Error));
}

TEST_F(BootTest, RestartClearsAndBootsAgainPastTheSatisfiedWaits) {
    loginDone = true;
    userLoaded = true;
    Step(4);
    ASSERT_EQ(world->ActiveSceneName(), "GameInit");
    Plain listener;
    SystemManager::Event()->AddListener(&listener);
    calls.clear();

    SystemManager::Instance()->Restart();
    EXPECT_EQ(calls, (std::vector<std::string>{"clearGame", "clearUserData", "tables", "login"}));
    EXPECT_EQ(SystemManager::Event()->ListenerCount(), 0u);
    Step(3); // both waits hold at their first test
    EXPECT_EQ(calls.back(), "ads");
    EXPECT_EQ(scenes, (std::vector<std::string>{"Boot", "GameInit", "GameInit"}));
}

TEST_F(BootTest, AFailedSocialNetworkStartChangesNothingElse) {
    auto& social =
        static_cast<platform::SimulatedSocialNetwork&>(platform::DeviceServices::Of(*world).Social());
    social.SetFailInit(true);
    loginDone = true;
    userLoaded = true;
    Step(4);
    EXPECT_EQ(world->ActiveSceneName(), "GameInit");
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_EQ(social.ActivationCount(), 0);
}

// The start-up's state, as the app reads it: running until the stage's player
// has bound itself and a whole frame has passed; failed, with the cause, when
// a boot step throws, a later step reports a fault or any hook throws first.
TEST_F(BootTest, TheBootStateFollowsTheStartUpUntilTheStage) {
    using State = SystemManager::BootState;
    loginDone = true;
    userLoaded = true;
    Step(4); // "GameInit" is entered
    SystemManager* system = SystemManager::Instance();
    ASSERT_EQ(world->ActiveSceneName(), "GameInit");
    EXPECT_EQ(system->GetBootState(), State::Running);

    system->ReportStageEntered();
    Step();
    EXPECT_EQ(system->GetBootState(), State::Running); // the stage's first frame may still fail
    Step();
    EXPECT_EQ(system->GetBootState(), State::StageReached);
    // Later faults belong to play, not to the start-up.
    world->Guard(nullptr, "OnFrame", [] { throw std::runtime_error("a play-time fault"); });
    system->FailBoot("too late");
    EXPECT_EQ(system->GetBootState(), State::StageReached);
    EXPECT_TRUE(system->BootError().empty());
}

TEST_F(BootTest, AStartUpThatBreaksFailsWithItsCause) {
    using State = SystemManager::BootState;
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* cause;
    };
    const std::vector<Case> cases = {
        {"a boot step throws", [this] { failUserData = true; }, "no save store"},
        {"a hook throws before the stage",
         [this] {
             Step(4);
             world->Guard(nullptr, "OnCreated", [] { throw std::runtime_error("bad config value"); });
         },
         "bad config value"},
        {"the stage's scene is not there",
         [this] {
             Step(4);
             SystemManager::Scene()->LoadSceneAsync("Farm_99999");
         },
         "'Farm_99999' is not in"},
        {"a fault in the stage's first frame",
         [this] {
             Step(4);
             SystemManager::Instance()->ReportStageEntered();
             Step();
             world->Guard(nullptr, "OnStart", [] { throw std::runtime_error("no sprite 'icon_tomato'"); });
         },
         "no sprite 'icon_tomato'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        failUserData = false;
        loginDone = true;
        userLoaded = true;
        c.breakIt();
        Step(3);
        SystemManager* system = SystemManager::Instance();
        EXPECT_EQ(system->GetBootState(), State::Failed);
        EXPECT_NE(system->BootError().find(c.cause), std::string::npos) << system->BootError();
    }
}
