// A new game boots through the first scene into the first stage; the saved game
// comes back after a restart; a broken save never stops the boot.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "support/HeadlessGame.hpp"

using testsupport::HeadlessGame;
using namespace game;

namespace {
// Takes no game argument: it reads the balance through the static UserDataManager, so call it only
// once a game has booted.
int Money() {
    return UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY);
}
} // namespace

TEST(BootE2E, NewGameEntersTheFirstStageWith200Money) {
    HeadlessGame game;
    game.Boot();
    ASSERT_TRUE(game.RunUntilScene("Farm_10000"));
    const auto& scenes = game.Host().ScenesEntered();
    // Guards the indexing below: with fewer than three scenes the test stops here instead of
    // reading past the end. Later scenes are allowed.
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(scenes[0], "Boot");
    EXPECT_EQ(scenes[1], "GameInit");
    EXPECT_EQ(scenes[2], "Farm_10000");
    EXPECT_EQ(Money(), 200);
    EXPECT_FALSE(engine::Log::Contains("threw", engine::LogLevel::Error));
}

TEST(BootE2E, TheFirstStageLoadsItsBakedNavigationMesh) {
    HeadlessGame game;
    game.Boot();
    ASSERT_TRUE(game.RunUntilScene("Farm_10000"));
    // Gives the stage 60 more frames, one second of play, so a mesh built at run time has a chance
    // to reach the disk before the check.
    game.Step(60);
    // A mesh the game had to build is kept under the save directory.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(game.SaveDir()) / "navmesh"))
        << "the first stage's navigation mesh is not baked for the current data: run scripts/bake-navmesh.sh";
}

TEST(BootE2E, SavedGameComesBackAfterARestart) {
    testsupport::TempDir dir;
    {
        // The inner scope destroys this game before the next one opens the same directory, so the
        // money can only come back from disk.
        HeadlessGame game(1, dir.Str());
        game.Boot();
        ASSERT_TRUE(game.RunUntilScene("Farm_10000"));
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 1234);
        // Losing focus is the save point; the expected 1434 is the starting 200 plus the 1234
        // added above.
        game.LoseFocus();
    }
    HeadlessGame again(2, dir.Str());
    again.Boot();
    ASSERT_TRUE(again.RunUntilScene("Farm_10000"));
    EXPECT_EQ(Money(), 1434);
}

TEST(BootE2E, UnreadableSaveIsKeptAsideAndANewGameStarts) {
    testsupport::TempDir dir;
    {
        HeadlessGame game(1, dir.Str());
        game.Boot();
        ASSERT_TRUE(game.RunUntilScene("Farm_10000"));
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 1000);
        game.LoseFocus();
        // Must follow LoseFocus, which would otherwise write a good save over the broken text.
        game.World().Service<engine::SaveStore>().SetText("UserData", "{ not json");
    }
    engine::Log::ClearCaptured();
    HeadlessGame again(2, dir.Str());
    again.Boot();
    ASSERT_TRUE(again.RunUntilScene("Farm_10000"));
    // 200 and not 1200: the broken save contributed nothing to the new game.
    EXPECT_EQ(Money(), 200);
    auto& store = again.World().Service<engine::SaveStore>();
    EXPECT_FALSE(store.Keys(UserDataManager::RECOVERED_FILE).empty());
}
