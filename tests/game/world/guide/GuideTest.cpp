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
    // Past each edge of a portrait and a landscape screen (y up, a banner's
    // strip at the bottom of the portrait one): the pointer is held 20 pixels
    // inside that edge and the arrow turns towards the target. The camera
    // stands 9 behind the farmer and 12 above: a target 15 behind him is below
    // the screen, one 40 behind is behind the camera, and below the screen too.
    enum Edge { Left, Right, Top, Bottom };
    struct Case {
        engine::Vec2 screen;
        float banner;
        Edge edge;
        engine::Vec3 offset; // from the farmer
        float angle;
    };
    const engine::Vec2 portrait{1080, 1920}, landscape{1920, 1080};
    const Case cases[] = {
        {portrait, 150, Left, {-400, 0, 0}, 180},  {portrait, 150, Right, {400, 0, 0}, 0},
        {portrait, 150, Top, {0, 0, 400}, 90},     {portrait, 150, Bottom, {0, 0, -15}, 270},
        {portrait, 150, Bottom, {0, 0, -40}, 270}, {portrait, 150, Bottom, {-4, 0, -40}, 264},
        {landscape, 0, Left, {-400, 0, 0}, 180},   {landscape, 0, Right, {400, 0, 0}, 0},
        {landscape, 0, Top, {0, 0, 400}, 90},      {landscape, 0, Bottom, {0, 0, -15}, 270},
        {landscape, 0, Bottom, {0, 0, -40}, 270},  {landscape, 0, Bottom, {4, 0, -40}, 276},
    };
    engine::UiSystem& ui = engine::UiSystem::Of(game.World());
    engine::Transform& farmer = GameManager::Player()->GetTransform();
    engine::Object* far = game.World().CreateObject("FarTarget");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.screen.x)) + "x" +
                     std::to_string(static_cast<int>(c.screen.y)) + " edge " + std::to_string(c.edge));
        ui.SetScreenSize(c.screen);
        ui.SetBottomInset(c.banner);
        far->GetTransform().SetPosition(farmer.Position() + c.offset);
        Indicator()->StartIndicator(&far->GetTransform(), &farmer);
        game.Step(2);
        ASSERT_TRUE(Indicator()->IsStarted());
        EXPECT_TRUE(Indicator()->IsArrowShown());
        EXPECT_FALSE(Indicator()->IsMarkerShown());
        const engine::Vec2 at = Indicator()->PointerPosition();
        switch (c.edge) {
        case Left:
            EXPECT_FLOAT_EQ(at.x, 20.0f);
            break;
        case Right:
            EXPECT_FLOAT_EQ(at.x, c.screen.x - 20);
            break;
        case Top:
            EXPECT_FLOAT_EQ(at.y, c.screen.y - 20);
            break;
        case Bottom:
            EXPECT_FLOAT_EQ(at.y, c.banner + 20);
            break;
        }
        // Below or above the screen, on the target's side of the middle.
        if (c.offset.x != 0 && (c.edge == Top || c.edge == Bottom)) {
            EXPECT_EQ(at.x < c.screen.x / 2, c.offset.x < 0) << at.x;
        }
        EXPECT_GE(at.x, 20.0f);
        EXPECT_LE(at.x, c.screen.x - 20);
        EXPECT_GE(at.y, c.banner + 20);
        EXPECT_LE(at.y, c.screen.y - 20);
        EXPECT_NEAR(Indicator()->ArrowAngle(), c.angle, 1.0f);
    }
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
