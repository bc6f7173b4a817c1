// The first stage played from a fresh game to its exit by the scripted player
// (the joystick only): the whole guide line, the exit paid, the travel, and
// the second stage entered with its first guide step and the exit's money.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ScriptedPlayer.hpp"

using namespace game;
using testsupport::HeadlessGame;
using testsupport::ScriptedPlayer;

namespace {
constexpr int kExit = 10013;
constexpr int kLastFirstStageStep = 30; // the exit's build
constexpr int kFirstSecondStageStep = 31;
} // namespace

TEST(FirstStageE2E, TheWholeGuideLineIsPlayedToTheExitAndTheSecondStageIsEntered) {
    engine::Log::ClearCaptured();
    HeadlessGame game;
    ASSERT_TRUE(game.BootToFirstStage());
    ScriptedPlayer player(game);

    // Autoplay until the exit's build step is the current one; then on to the
    // exit itself. Two game hours at most.
    bool reachedExitStep = false;
    const bool travelled = game.RunUntil(60 * 60 * 120, [&] {
        if (UserDataManager::Guide()->GuideIndex == kLastFirstStageStep) reachedExitStep = true;
        if (game.World().ActiveSceneName() == "Farm_20000") return true;
        player.Autoplay();
        return false;
    });
    ASSERT_TRUE(travelled) << "guide step " << UserDataManager::Guide()->GuideIndex << ", money "
                           << UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY);
    EXPECT_TRUE(reachedExitStep) << "the exit was reached without its guide step";
    EXPECT_TRUE(UserDataManager::Building()->GetBuildingData(kExit)->IsOpen);

    // The second stage is up, with its farmer, its own guide line, and the
    // 200 money the exit leaves.
    ASSERT_TRUE(game.RunUntil(60 * 5, [] { return GameManager::Player() != nullptr; }));
    EXPECT_EQ(UserDataManager::Stage()->CurrentStageID, 20000);
    EXPECT_EQ(GameManager::CurrentStageID(), 20000);
    EXPECT_EQ(UserDataManager::Guide()->GuideIndex, kFirstSecondStageStep);
    EXPECT_EQ(UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY), 200);
    EXPECT_NE(GameManager::Building()->GetBuilding(20002), nullptr);
}
