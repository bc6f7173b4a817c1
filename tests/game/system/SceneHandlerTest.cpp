// Scene changes through the loading cover: the bus is emptied at once, a second
// request is dropped, the tail takes 2.0 s of game time, unknown scenes are
// refused without jamming the loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "game/system/EventManager.hpp"
#include "game/system/SceneHandler.hpp"
#include "game/system/SystemManager.hpp"
#include "support/TempDir.hpp"

using namespace game;

namespace {

struct Plain : IEventListener {
    int heard = 0;
    bool IsEventListening() override { return true; }
    void OnEventNotify(EVENT_TYPE, const EventMessage&) override { ++heard; }
};

// A system object like the first scene's (its boot switched off) and three scenes.
class SceneHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        dir.Write("scenes/Sys.json", R"({ "scene": "Sys", "objects": [ { "name": "System",
            "components": [ { "type": "SystemManager", "enabled": false }, { "type": "DontDestroy" },
                            { "type": "EventManager" },
                            { "type": "SceneHandler", "_loadingScene": "System/LoadingScene",
                              "_sliderLoading": "System/LoadingScene/Slider" } ],
            "children": [ { "name": "LoadingScene", "active": false, "children": [ { "name": "Slider",
                "components": [ { "type": "RectTransform" }, { "type": "Slider" } ] } ] } ] } ] })");
        dir.Write("scenes/Old.json", R"({ "scene": "Old", "objects": [ { "name": "OldThing" } ] })");
        dir.Write("scenes/New.json", R"({ "scene": "New", "objects": [ { "name": "NewThing" } ] })");
        dir.Write("scenes/Other.json", R"({ "scene": "Other", "objects": [] })");
        engine::WorldOptions o;
        o.dataDir = dir.Str();
        world = std::make_unique<engine::World>(std::move(o));
        world->LoadScene("Sys");
        Step();
        world->LoadScene("Old");
        Step();
        handler = SystemManager::Scene();
        bus = SystemManager::Event();
        ASSERT_NE(handler, nullptr);
        ASSERT_NE(bus, nullptr);
        cover = handler->GetObject()->FindChild("LoadingScene");
        ASSERT_NE(cover, nullptr);
    }
    void Step(int frames = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i)
            world->Step(dt);
    }
    std::string Active() const { return world->ActiveSceneName(); }
    testsupport::TempDir dir;
    std::unique_ptr<engine::World> world;
    SceneHandler* handler = nullptr;
    EventManager* bus = nullptr;
    engine::Object* cover = nullptr;
};

} // namespace

TEST_F(SceneHandlerTest, TheTailTakesTwoSecondsOfGameTime) {
    struct Case {
        float timeScale;
        float dt;       // real seconds per frame
        int tailFrames; // frames from the ready load to the released activation
    };
    const Case cases[] = {{1.0f, 0.1f, 20}, {2.0f, 0.05f, 20}};
    for (const Case& c : cases) {
        world->GetTime().timeScale = c.timeScale;
        handler->LoadSceneAsync(Active() == "Old" ? "New" : "Old");
        ASSERT_TRUE(handler->IsLoading());
        EXPECT_TRUE(cover->ActiveSelf());
        const std::string from = Active();
        Step(1, c.dt); // the load is ready in the first frame; the tail starts at its end
        const double start = world->GetTime().unscaledTime;
        int frames = 0;
        while (handler->IsLoading() && frames < 1000) {
            EXPECT_EQ(Active(), from); // the old scene stays until the end
            Step(1, c.dt);
            ++frames;
        }
        EXPECT_EQ(frames, c.tailFrames) << "time scale " << c.timeScale;
        EXPECT_NEAR(world->GetTime().unscaledTime - start, 2.0 / c.timeScale, 1e-4);
        EXPECT_FALSE(cover->ActiveSelf());
        EXPECT_FLOAT_EQ(handler->SliderValue(), 1.0f);
        Step(1, c.dt);
        EXPECT_NE(Active(), from);
    }
}

TEST_F(SceneHandlerTest, TheSliderStepsThroughTheTail) {
    handler->LoadSceneAsync("New");
    EXPECT_FLOAT_EQ(handler->SliderValue(), 0.0f);
    std::vector<float> values;
    while (handler->IsLoading() && values.size() < 100) {
        Step(1, 0.05f);
        values.push_back(handler->SliderValue());
    }
    ASSERT_FALSE(handler->IsLoading());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // Each step's target is held while its waits run.
    for (float plateau : {0.6f, 0.65f, 0.8f})
        EXPECT_GE(std::count(values.begin(), values.end(), plateau), 2) << plateau;
    EXPECT_FLOAT_EQ(values.back(), 1.0f);
    EXPECT_GE(std::count(values.begin(), values.end(), 1.0f), 14); // the last 0.7 s show a full bar
}

TEST_F(SceneHandlerTest, WithTimeStoppedTheTailNeverEnds) {
    world->GetTime().timeScale = 0;
    handler->LoadSceneAsync("New");
    Step(600);
    EXPECT_TRUE(handler->IsLoading());
    EXPECT_TRUE(cover->ActiveSelf());
    EXPECT_EQ(Active(), "Old");
}

TEST_F(SceneHandlerTest, TheBusIsEmptiedOnceAndASecondRequestIsDropped) {
    Plain before, after;
    bus->AddListener(&before);
    handler->LoadSceneAsync("New");
    EXPECT_EQ(bus->ListenerCount(), 0u); // old listeners hear nothing from now on
    bus->AddListener(&after);
    handler->LoadSceneAsync("Other"); // dropped: the bus keeps the new listener
    EXPECT_TRUE(bus->IsRegistered(&after));
    Step(200);
    EXPECT_EQ(Active(), "New");
    EXPECT_NE(world->FindObject("NewThing"), nullptr);
    EXPECT_EQ(world->FindObject("OldThing"), nullptr);
    bus->RemoveListener(&after);
}

TEST_F(SceneHandlerTest, AnUnknownSceneIsRefusedAndTheLoaderStaysFree) {
    Plain listener;
    bus->AddListener(&listener);
    handler->LoadSceneAsync("Farm_99999");
    EXPECT_TRUE(engine::Log::Contains("Farm_99999", engine::LogLevel::Error));
    EXPECT_FALSE(handler->IsLoading());
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_TRUE(bus->IsRegistered(&listener)); // the current scene keeps its listeners
    handler->LoadSceneAsync("New");
    EXPECT_TRUE(handler->IsLoading());
    bus->RemoveListener(&listener);
}
