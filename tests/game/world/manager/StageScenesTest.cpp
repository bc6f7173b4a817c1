// Each stage's scene on the real data: every building row of the stage
// stands in the scene, and every guide step of the stage has a building to
// point at.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "game/specdata/SpecBuilding.hpp"
#include "game/specdata/SpecGuide.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/play/guide/GuideManager.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/IPopupOpener.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/HeadlessGame.hpp"

using namespace game;

// One headless game walks through the three stages in order, so 20000 and 30000 are entered from
// the running scene before them. For each stage the spec tables drive the checks: rows and guide
// steps carrying that stage's number are looked up in the live BuildingManager. The log is
// searched once after the last stage, so an error logged in an earlier stage fails the test too.
TEST(StageScenes, EveryBuildingAndGuideStepOfAStageHasItsObject) {
    testsupport::HeadlessGame game;
    game.Boot();
    ASSERT_TRUE(game.RunUntilScene("Farm_10000"));
    for (int stage : {10000, 20000, 30000}) {
        SCOPED_TRACE(stage);
        if (stage != 10000) {
            UserDataManager::Stage()->UnlockStage(stage);
            Upward<IPopupOpener>(game.World()).OpenStagePopup(stage);
            ASSERT_TRUE(game.RunUntilScene("Farm_" + std::to_string(stage)));
        }
        // Reaching the scene is not taken as proof that it is populated: the player must exist
        // before anything is looked up.
        ASSERT_TRUE(game.RunUntil(120, [] { return GameManager::Player() != nullptr; }));
        game.Step(3);
        EXPECT_TRUE(GameManager::StageLoadError().empty()) << GameManager::StageLoadError();
        // Fetched again in each pass, so no pointer from the previous stage's scene is kept.
        BuildingManager* buildings = GameManager::Building();
        for (const SpecBuilding* row : SpecBuilding::GetList()) {
            if (row->stage == stage) {
                EXPECT_NE(buildings->GetBuilding(row->id), nullptr) << "building " << row->id;
            }
        }
        for (const SpecGuide* row : SpecGuide::GetList()) {
            const SpecGuide& step = *row;
            if (step.groupID != stage) continue;
            const int id = GuideManager::GetQuestBuildingID(step.quest_type, step.flag);
            // A negative id means that no building was found for the step. It becomes null here,
            // so the next check fails with the step's id.
            BuildingBehaviour* target = id >= 0 ? buildings->GetBuilding(id) : nullptr;
            EXPECT_NE(target, nullptr) << "guide step " << step.id;
            // EXPECT_NE does not end the test, so a null target must be kept from the call below.
            if (target) {
                EXPECT_NE(target->GetGuideTarget(step.quest_type, step.flag), nullptr)
                    << "guide step " << step.id;
            }
        }
    }
    EXPECT_FALSE(engine::Log::Contains("threw", engine::LogLevel::Error));
}
