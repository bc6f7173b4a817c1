// The farmer: stats from the parameters and buffs, joystick movement, the
// save slot of the carried goods, and the quest arrow.
#include <gtest/gtest.h>

#include "engine/input/InputSystem.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/system/InputManager.hpp"
#include "game/world/actors/character/AnimationModule.hpp"
#include "game/world/actors/character/InputMoveModule.hpp"
#include "game/world/actors/character/PlayerFollowCam.hpp"
#include "game/world/actors/character/PlayerQuestIndicator.hpp"
#include "game/world/stage/save/SaveManager.hpp"
#include "support/world/ActorFixture.hpp"

using namespace game;
using namespace actors_test;

namespace {

// Drives the farmer through a running stage and checks what comes out of it. A test sets
// parameters, a stick position or a save text, steps the world, then reads the farmer, his modules
// and his carried goods. PlayerTest takes the stage as ActorFixture builds it, while
// PlayerRestoreTest fills the save store before the boot, because the farmer reads his slot as he
// comes in. Time moves just through the fixture's step calls, so checks made without a step in
// between see the same instant.
class PlayerTest : public ActorFixture {};

} // namespace

TEST_F(PlayerTest, StatsFollowParametersAndBuffs) {
    const struct {
        int speed, speedRate, strength, range;
        bool moveBuff, powerBuff;
        // The wanted values follow from the row: 5 * 120 / 100 = 6, and the move buff makes that 6
        // * 1.5 = 9. The power buff doubles the carried amount from 10 to 20, and a range of 150
        // is a radius of 1.5.
        float wantSpeed;
        int wantCarry;
        float wantRadius;
    } cases[] = {
        {5, 100, 10, 150, false, false, 5.0f, 10, 1.5f},
        {5, 120, 10, 150, false, false, 6.0f, 10, 1.5f},
        {5, 120, 10, 150, true, false, 9.0f, 10, 1.5f},
        {5, 100, 10, 200, false, true, 5.0f, 20, 2.0f},
    };
    for (const auto& c : cases) {
        SetParameter(PARAMETER_TYPE::PLAYER_SPEED, c.speed);
        SetParameter(PARAMETER_TYPE::PLAYER_SPEED_RATE, c.speedRate);
        SetParameter(PARAMETER_TYPE::PLAYER_STRENGTH, c.strength);
        SetParameter(PARAMETER_TYPE::PLAYER_HARVEST_RANGE, c.range);
        UserBuff* buffs = UserDataManager::Buff();
        // Both buffs are ended before each row, since the rows share one farmer. Otherwise the
        // move buff of the third row would still raise the speed wanted as 5 in the fourth.
        buffs->GetBuff(BUFF_TYPE::MOVE_SPEED).FinishTime = 0;
        buffs->GetBuff(BUFF_TYPE::POWER_UP).FinishTime = 0;
        if (c.moveBuff) buffs->ActiveBuff(BUFF_TYPE::MOVE_SPEED, 60);
        if (c.powerBuff) buffs->ActiveBuff(BUFF_TYPE::POWER_UP, 60);
        Player()->RefreshParameter(); // also raised by the buff itself
        EXPECT_FLOAT_EQ(Player()->Stat.Speed, c.wantSpeed) << c.speedRate;
        EXPECT_EQ(Player()->Stat.CarryAmount, c.wantCarry);
        EXPECT_FLOAT_EQ(Player()->HarvestCollider()->Radius(), c.wantRadius);
    }
}

TEST_F(PlayerTest, JoystickMovesTheFarmerAtHisSpeedAndStopsAtOnce) {
    auto& script = world->Service<engine::InputSystem>().UseScript();
    auto* move = Player()->GetModule<InputMoveModule>();
    engine::Animator* anim = Player()->GetModule<AnimationModule>()->GetAnimator();
    // The distance checked below rests on this speed, so the test stops here if the start value
    // differs.
    ASSERT_FLOAT_EQ(Player()->Stat.Speed, 5.0f);
    const engine::Vec3 start = Player()->GetTransform().Position();

    script.SetStick({1, 0});
    StepSeconds(1.0f);
    const engine::Vec3 moved = Player()->GetTransform().Position() - start;
    // One second at speed 5 covers 5 units; the tolerance of 0.15 is 0.03 s of walking, room for a
    // frame lost at the start.
    EXPECT_NEAR(moved.x, 5.0f, 0.15f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    EXPECT_TRUE(move->IsMoving);
    EXPECT_TRUE(anim->GetBool(AnimationModule::RUN_HASH));
    EXPECT_GT(Player()->GetTransform().Forward().x, 0.99f); // turned toward where he walks

    // A tilt of squared length 0.1 or less, or a locked joystick, is no input.
    for (const engine::Vec2 stick : {engine::Vec2(0, 0), engine::Vec2(0.3f, 0.1f), engine::Vec2(0, -1)}) {
        // The lock is on for the last stick alone, a full tilt that would move him if it were
        // read. The middle one gives 0.09 + 0.01 = 0.10, right on the limit.
        GameManager::Input()->IsLocked = stick.y < 0;
        script.SetStick(stick);
        // One step lets the new stick be read before the position is noted. After that the
        // position must stay exactly equal, so even a short glide to a halt would fail.
        Step();
        const engine::Vec3 at = Player()->GetTransform().Position();
        StepSeconds(0.5f);
        EXPECT_EQ(Player()->GetTransform().Position(), at) << stick.x << "," << stick.y;
        EXPECT_FALSE(move->IsMoving);
        EXPECT_FALSE(anim->GetBool(AnimationModule::RUN_HASH));
    }
}

TEST_F(PlayerTest, CarriedGoodsRoundTripThroughTheSaveSlot) {
    Player()->Stat.CarryAmount = 10;
    for (int i = 0; i < 3; ++i)
        Carry()->AddItem(Good(ITEM_TYPE::TOMATO), true, false);
    for (int i = 0; i < 2; ++i)
        Carry()->AddItem(Good(ITEM_TYPE::CORN), true, false);
    ItemBehaviour* good = nullptr;
    // Taking out both corns leaves a kind that was carried and is now at 0, which the saved text
    // below still has to list.
    ASSERT_TRUE(Carry()->TryPickItem(ITEM_TYPE::CORN, good));
    ASSERT_TRUE(Carry()->TryPickItem(ITEM_TYPE::CORN, good));

    EXPECT_EQ(Player()->SaveKey(), "Player_10000");
    EXPECT_TRUE(GameManager::Save()->IsRegistered("Player_10000"));
    ASSERT_TRUE(GameManager::Save()->SaveAll());
    const std::string text = world->Service<engine::SaveStore>().LoadText("Player_10000");
    // The whole text is compared, so the order of the kinds counts too, as does the 0 kept for the
    // emptied corn.
    EXPECT_EQ(text, R"({"TOMATO":3,"CORN":0})");

    // With the goods cleared first, the counts below can come from the loaded text alone; a load
    // that did nothing would leave 0 tomatoes, not 3.
    Carry()->Clear();
    ReadReport report;
    Player()->Load(text, report);
    EXPECT_TRUE(report.Clean());
    EXPECT_EQ(Carry()->CountOf(ITEM_TYPE::TOMATO), 3);
    EXPECT_EQ(Carry()->CarryingAmount(), 3);
}

namespace {
// The farmer comes into a stage whose slot already holds a text.
struct RestoreCase {
    // Written to the slot as it stands, so it may be text that does not parse.
    const char* payload;
    int wheat, corn;
    const char* error; // a fragment of the error logged, or nullptr
};
// GoogleTest finds this overload through the namespace of RestoreCase, so the two must stay
// together. Without it a failing case would be printed as raw bytes.
void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.payload;
}
class PlayerRestoreTest : public ActorFixture, public ::testing::WithParamInterface<RestoreCase> {
protected:
    // The text has to be in the store before the stage boots; by the time the test body runs the
    // farmer has already loaded.
    void BeforeBoot() override {
        world->Service<engine::SaveStore>().SetText("Player_10000", GetParam().payload);
    }
};
} // namespace

TEST_P(PlayerRestoreTest, SavedGoodsComeBackWhateverTheCapacity) {
    const RestoreCase& c = GetParam();
    // The capacity is still 10 although the first payload brings back 25 wheat: restoring does not
    // cut the goods down to what he may carry.
    EXPECT_EQ(Player()->Stat.CarryAmount, 10);
    EXPECT_EQ(Carry()->CountOf(ITEM_TYPE::WHEAT), c.wheat);
    EXPECT_EQ(Carry()->CountOf(ITEM_TYPE::CORN), c.corn);
    EXPECT_EQ(Carry()->CarryingAmount(), c.wheat + c.corn);
    // With 25 wheat there is no free space, since 25 < 10 is false; with 2 corn there is.
    EXPECT_EQ(Carry()->HasFreeSpace(), c.wheat + c.corn < 10);
    if (c.error) {
        EXPECT_TRUE(engine::Log::Contains(c.error));
    }
}

// One bad entry does not spoil its neighbours: in the second payload wheat becomes 0 and the
// unknown kind is logged, yet the 2 corn come back. The cases are named by index because a test
// name may hold just letters, digits and underscores, which JSON text does not fit.
INSTANTIATE_TEST_SUITE_P(
    Payloads, PlayerRestoreTest,
    ::testing::Values(RestoreCase{R"({"WHEAT":25,"TOMATO":0})", 25, 0, nullptr},
                      RestoreCase{R"({"WHEAT":"many","NOT_A_KIND":2,"CORN":2})", 0, 2,
                                  "Player_10000.NOT_A_KIND: a kind this game's data does not have"},
                      RestoreCase{"[1, 2", 0, 0, "Player_10000"},
                      // A damaged slot claiming endless goods brings back a bounded pile.
                      RestoreCase{R"({"WHEAT":2000000000})", 1000, 0,
                                  "Player_10000.WHEAT: 2000000000 is out of range; 1000 is used"},
                      // Past the 32-bit range, and below 0: never a wrapped count.
                      RestoreCase{R"({"WHEAT":3000000000,"CORN":-5})", 1000, 0,
                                  "Player_10000.CORN: -5 is out of range; 0 is used"},
                      RestoreCase{
                          "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
                          0, 0, "nested more than 32 deep"}),
    [](const auto& info) { return "Payload" + std::to_string(info.index); });

TEST_F(PlayerTest, QuestArrowShowsOnlyForFarTargets) {
    PlayerQuestIndicator* indicator = Player()->QuestIndicator();
    EXPECT_FALSE(indicator->GetObject()->ActiveSelf()); // hidden from the start
    engine::Object* target = world->CreateObject("Target");
    engine::Object* arrow = indicator->GetObject()->FindChild("Arrow");
    // The offsets below are added to the indicator's own position, so their lengths are the
    // distances it measures.
    const engine::Vec3 here = indicator->GetTransform().Position();

    Player()->ShowQuestIndicator(&target->GetTransform());
    const struct {
        engine::Vec3 offset;
        bool shown;
        // Degrees about the y axis, from 0 at +z through 90 at +x. A target at -x therefore reads
        // 270, not -90.
        float heading;
    } cases[] = {{{2, 0, 0}, false, 90}, {{0, 0, 2.5f}, true, 0}, {{-3, 0, 0}, true, 270}};
    for (const auto& c : cases) {
        target->GetTransform().SetPosition(here + c.offset);
        Step();
        // The arrow is hidden at distance 2 and shown at 2.5. The heading is checked in both
        // cases, so the indicator keeps turning while its arrow is hidden.
        EXPECT_EQ(arrow->ActiveSelf(), c.shown) << c.offset.x << "," << c.offset.z;
        EXPECT_NEAR(indicator->GetTransform().EulerAngles().y, c.heading, 0.01f);
    }
    world->Destroy(target); // a target that vanishes hides the indicator
    // The target's disappearance is noticed while the world steps, so the check has to come after
    // these steps.
    Step(2);
    EXPECT_FALSE(indicator->GetObject()->ActiveSelf());
}

TEST_F(PlayerTest, CameraLeadsAheadWithinItsLimitAndDriftsBackAfterTheDelay) {
    auto& script = world->Service<engine::InputSystem>().UseScript();
    PlayerFollowCam* cam = Player()->FollowCam();
    script.SetStick({1, 0});
    StepSeconds(4.0f);
    // Kept as the reference for the drift back, which is measured against the lead reached here
    // and not against the limit.
    const float lead = cam->CamOffset().x;
    EXPECT_GT(lead, 0.5f);
    EXPECT_LE(lead, 3.0f); // the template's look-ahead
    EXPECT_EQ(cam->CamOffset().y, 0.0f);
    // The point the camera follows must be the farmer's position plus the offset, so the distance
    // between the two is 0 up to rounding.
    EXPECT_NEAR(
        glm::distance(cam->CamTarget()->Position(), Player()->GetTransform().Position() + cam->CamOffset()),
        0, 1e-4f);

    script.SetStick({0, 0});
    StepSeconds(0.5f); // within the one-second delay
    EXPECT_FLOAT_EQ(cam->CamOffset().x, lead);
    StepSeconds(1.5f);
    // 2 s after the release, 1 s of it past the delay, more than half of the lead must be gone.
    EXPECT_LT(cam->CamOffset().x, lead * 0.5f);
}
