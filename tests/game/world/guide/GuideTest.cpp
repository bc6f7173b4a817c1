// The guide pointer on the real data: the farmer's arrow and the screen
// indicator point at the current step's building, the building of each
// kind of step, the arrival that hides the markers, the edge arrow, the
// camera look, and the step texts.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/system/InputManager.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/actors/character/PlayerQuestIndicator.hpp"
#include "game/world/play/guide/GuideIndicator.hpp"
#include "game/world/play/guide/GuideManager.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/PurchaseArea.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ScriptedPlayer.hpp"

using namespace game;
using testsupport::HeadlessGame;
using testsupport::ScriptedPlayer;

namespace {

class GuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        ASSERT_TRUE(game.BootToFirstStage());
        game.Step(5);
    }
    GuideIndicator* Indicator() { return GameManager::Guide()->Indicator(); }
    // What the farmer's arrow points at while it is shown.
    engine::Object* ArrowTarget() {
        PlayerQuestIndicator* arrow = GameManager::Player()->QuestIndicator();
        return arrow->GetObject()->ActiveSelf() ? arrow->Target() : nullptr;
    }

    HeadlessGame game;
    ScriptedPlayer player{game};
};

} // namespace

TEST_F(GuideTest, ANewGamePointsBothMarkersAtTheFirstFarmsPad) {
    ASSERT_EQ(UserDataManager::Guide()->GuideIndex, 0); // BUILD the tomato farm
    engine::Object* pad = GameManager::Building()->GetBuilding(10002)->GetPurchaseArea()->GetObject();
    EXPECT_EQ(ArrowTarget(), pad);
    ASSERT_NE(Indicator(), nullptr);
    EXPECT_TRUE(Indicator()->IsStarted());
    EXPECT_EQ(Indicator()->Target(), pad);
    // Walking onto the pad: the farmer has arrived, both markers hide.
    ASSERT_TRUE(game.RunUntil(60 * 20, [&] {
        player.SteerTowards(player.ZonePoint(pad), 0.3f);
        return !Indicator()->IsStarted();
    }));
    EXPECT_EQ(ArrowTarget(), nullptr);
}

TEST_F(GuideTest, EachKindOfStepNamesItsBuilding) {
    struct Case {
        QUEST_TYPE type;
        int flag;
        int building;
    };
    const Case cases[] = {
        {QUEST_TYPE::FARM, 102, 10004},     // the corn farm, open or not
        {QUEST_TYPE::FARM, 104, 10005},     // the ketchup factory
        {QUEST_TYPE::FARM, 201, -1},        // nothing here makes pineapples
        {QUEST_TYPE::BUILD, 10009, 10009},  //
        {QUEST_TYPE::SELL, 101, 10003},     // the counter
        {QUEST_TYPE::INCOME, 10000, 10003}, //
        {QUEST_TYPE::UPGRADE, 1001, 10001}, // the upgrade office
        {QUEST_TYPE::JEEP_TRADE, 10009, 10009},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuideManager::GetQuestBuildingID(c.type, c.flag), c.building) << static_cast<int>(c.type);
}

TEST_F(GuideTest, AStepWhoseBuildingIsNotInTheStageChangesNothing) {
    GuideManager* guide = GameManager::Guide();
    guide->HideIndicator();
    // The second stage's first step, while the first stage is loaded.
    UserDataManager::Guide()->GuideIndex = 31;
    UserDataManager::Guide()->Initialize();
    EXPECT_EQ(GuideManager::CurrentTarget(), nullptr);
    guide->ShowIndicator();
    EXPECT_FALSE(Indicator()->IsStarted());
    EXPECT_EQ(ArrowTarget(), nullptr);
}

TEST_F(GuideTest, AnOffScreenTargetShowsTheArrowAtTheScreenEdge) {
    engine::Object* far = game.World().CreateObject("FarLeft");
    far->GetTransform().SetPosition({-400, 0, GameManager::Player()->GetTransform().Position().z});
    Indicator()->StartIndicator(&far->GetTransform(), &GameManager::Player()->GetTransform());
    game.Step(2);
    ASSERT_TRUE(Indicator()->IsStarted());
    EXPECT_TRUE(Indicator()->IsArrowShown());
    EXPECT_FALSE(Indicator()->IsMarkerShown());
    EXPECT_FLOAT_EQ(Indicator()->PointerPosition().x, 20.0f);
    EXPECT_NEAR(Indicator()->ArrowAngle(), 180.0f, 1.0f);
    // The target gone: the indicator stops.
    game.World().Destroy(far);
    game.Step(2);
    EXPECT_FALSE(Indicator()->IsStarted());
}

TEST_F(GuideTest, TheCameraLookLocksTheStickForItsLengthAndIgnoresASecondPress) {
    GuideManager* guide = GameManager::Guide();
    guide->StartSearching();
    EXPECT_TRUE(guide->IsSearching());
    guide->StartSearching();
    game.Step(10);
    EXPECT_TRUE(GameManager::Input()->IsLocked);
    ASSERT_TRUE(game.RunUntil(60 * 5, [&] { return !guide->IsSearching(); }));
    EXPECT_FALSE(GameManager::Input()->IsLocked);
}

TEST_F(GuideTest, TheIncomeStepReadsItsAmountWithAnEmptyGreenName) {
    const std::string text = GuideManager::GetQuestDescription(QUEST_TYPE::INCOME, 10000, 1200);
    EXPECT_EQ(text, "Earn 1200 coins<color=green></color>");
}
