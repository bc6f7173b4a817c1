// The side-by-side scene loader: one scene per kind, a second request of the
// same scene only switches to it, another name replaces the kind's scene.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/system/SceneHandler_.hpp"
#include "support/TempDir.hpp"

using namespace game;
using engine::LoadSceneMode;

namespace {

class SideBySideSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        dir.Write("scenes/Base.json", R"({ "scene": "Base", "objects": [ { "name": "Loader",
            "components": [ { "type": "DontDestroy" },
                            { "type": "SceneHandler_", "_loadingScene": "Loader/LoadingScene",
                              "_sliderLoading": "Loader/LoadingScene/Slider" } ],
            "children": [ { "name": "LoadingScene", "active": false, "children": [ { "name": "Slider",
                "components": [ { "type": "RectTransform" }, { "type": "Slider" } ] } ] } ] } ] })");
        for (const char* name : {"Farm_A", "Farm_B", "Stage_A"})
            dir.Write(std::string("scenes/") + name + ".json", std::string(R"({ "scene": ")") + name +
                                                                   R"(", "objects": [ { "name": "In)" + name +
                                                                   R"(" } ] })");
        engine::WorldOptions o;
        o.dataDir = dir.Str();
        world = std::make_unique<engine::World>(std::move(o));
        world->LoadScene("Base");
        Step();
        handler = world->FindObjectOfType<SceneHandler_>();
        ASSERT_NE(handler, nullptr);
        cover = handler->GetObject()->FindChild("LoadingScene");
        ASSERT_NE(cover, nullptr);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(1.0f / 60);
    }
    std::function<void()> Count(const std::string& name) {
        return [this, name] { loaded.push_back(name); };
    }
    std::vector<std::string> Scenes() const { return world->LoadedSceneNames(); }

    testsupport::TempDir dir;
    std::unique_ptr<engine::World> world;
    SceneHandler_* handler = nullptr;
    engine::Object* cover = nullptr;
    std::vector<std::string> loaded;
};

} // namespace

TEST_F(SideBySideSceneTest, KindsKeepTheirScenesSideBySide) {
    // A farm loads beside the base scene behind the cover; a request meanwhile is dropped.
    handler->LoadSceneAsync(SCENE_TYPE::FARM, "Farm_A", LoadSceneMode::Additive, Count("farm"));
    EXPECT_TRUE(handler->IsLoading());
    EXPECT_TRUE(cover->ActiveSelf());
    EXPECT_FLOAT_EQ(handler->SliderValue(), 0.0f);
    handler->LoadSceneAsync(SCENE_TYPE::STAGE, "Stage_A", LoadSceneMode::Additive, Count("dropped"));
    Step();
    EXPECT_FALSE(handler->IsLoading());
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_EQ(loaded, (std::vector<std::string>{"farm"}));
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Base", "Farm_A"}));
    EXPECT_EQ(world->ActiveSceneName(), "Base");

    // A stage beside the farm.
    handler->LoadSceneAsync(SCENE_TYPE::STAGE, "Stage_A", LoadSceneMode::Additive, Count("stage"));
    Step();
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Base", "Farm_A", "Stage_A"}));
    EXPECT_EQ(handler->RecordedScene(SCENE_TYPE::STAGE)->SceneName, "Stage_A");

    // The farm asked for again is only made active, with its callback at once.
    handler->LoadSceneAsync(SCENE_TYPE::FARM, "Farm_A", LoadSceneMode::Additive, Count("again"));
    EXPECT_FALSE(handler->IsLoading());
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_EQ(loaded.back(), "again");
    EXPECT_EQ(world->ActiveSceneName(), "Farm_A");
    Step();
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Base", "Farm_A", "Stage_A"}));

    // Another farm replaces the first; the stage stays.
    handler->LoadSceneAsync(SCENE_TYPE::FARM, "Farm_B", LoadSceneMode::Additive, Count("farm B"));
    Step();
    EXPECT_EQ(loaded.back(), "farm B");
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Base", "Stage_A", "Farm_B"}));
    EXPECT_EQ(world->FindObject("InFarm_A"), nullptr);
    EXPECT_NE(world->FindObject("InFarm_B"), nullptr);
    EXPECT_NE(world->FindObject("InStage_A"), nullptr);

    // Switching makes the kind's scene active.
    handler->SwitchScene(SCENE_TYPE::STAGE);
    EXPECT_EQ(world->ActiveSceneName(), "Stage_A");
    handler->SwitchScene(SCENE_TYPE::FARM);
    EXPECT_EQ(world->ActiveSceneName(), "Farm_B");
    EXPECT_EQ(loaded.size(), 4u);
}

TEST_F(SideBySideSceneTest, DirectLoadsAndUnknownNames) {
    // Loaded additively at the next frame; asked again, only switched to.
    handler->LoadScene(SCENE_TYPE::STAGE, "Stage_A");
    EXPECT_FALSE(handler->IsLoading());
    Step();
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Base", "Stage_A"}));
    handler->LoadScene(SCENE_TYPE::STAGE, "Stage_A");
    EXPECT_EQ(world->ActiveSceneName(), "Stage_A");
    Step();
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Base", "Stage_A"}));

    // A name the build does not have changes nothing and leaves the loader free.
    handler->LoadSceneAsync(SCENE_TYPE::FARM, "Farm_Z", LoadSceneMode::Additive, Count("never"));
    EXPECT_FALSE(handler->IsLoading());
    EXPECT_EQ(handler->RecordedScene(SCENE_TYPE::FARM), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Scene not found: Farm_Z", engine::LogLevel::Error));
    Step();
    EXPECT_TRUE(loaded.empty());

    // A single load replaces every scene (the loader is kept across it); a
    // kind whose scene went with it loads that scene anew.
    handler->LoadSceneAsync(SCENE_TYPE::FARM, "Farm_A", LoadSceneMode::Single, Count("single"));
    Step();
    EXPECT_EQ(loaded, (std::vector<std::string>{"single"}));
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Farm_A"}));
    handler->LoadSceneAsync(SCENE_TYPE::STAGE, "Stage_A", LoadSceneMode::Additive, Count("stage anew"));
    EXPECT_TRUE(handler->IsLoading());
    Step();
    EXPECT_EQ(loaded.back(), "stage anew");
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Farm_A", "Stage_A"}));
}
