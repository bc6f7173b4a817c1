// The game's screen on the real data, played headless: the HUD follows the
// money, the guide, the carried goods and the buffs; the options popup opens
// from its button, switches and keeps its settings, and the back key closes
// it; a build sequence shows and hides the letterbox.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/system/EventManager.hpp"
#include "game/system/InputManager.hpp"
#include "game/system/SystemManager.hpp"
#include "game/ui/hud/UIMain_Guide.hpp"
#include "game/ui/option/UIPopup_Option.hpp"
#include "game/ui/popup/UIHandler.hpp"
#include "game/userdata/UserBuff.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/userdata/UserLevel.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/play/guide/GuideManager.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/PurchaseArea.hpp"
#include "game/world/sites/counter/Counter.hpp"
#include "game/world/sites/counter/CounterBuilding.hpp"
#include "game/world/sites/farm/Farm.hpp"
#include "game/world/sites/farm/FarmBuilding.hpp"
#include "game/world/sites/farm/Plant.hpp"
#include "game/world/sites/stack/MoneyStack.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/save/OptionManager.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ScriptedPlayer.hpp"
#include "support/TempDir.hpp"

using namespace game;
using testsupport::HeadlessGame;
using testsupport::ScriptedPlayer;

namespace {

// These ids index both the world's buildings (Building) and their stored data (IsOpen).
constexpr int kTomatoFarm = 10002;
constexpr int kCounter = 10003;
constexpr const char* kOptions = "SystemManager/UI/Popups/UIPopup_Option";

// The object at the path, shown or hidden (the first name is a root object).
engine::Object* FindAny(engine::World& world, const std::string& path) {
    // "UIMain/Top/Money" splits into root "UIMain" and child path "Top/Money". Without a slash,
    // find gives npos and substr takes the whole string as the root's name.
    const size_t slash = path.find('/');
    engine::Object* root = world.FindObject(path.substr(0, slash));
    // This must return before the next line: npos + 1 wraps to 0, so a bare root name would be
    // looked up again beneath the root itself.
    if (!root || slash == std::string::npos) return root;
    return root->FindChild(path.substr(slash + 1));
}
// An object counts as shown when its parents are active too. A missing object counts as not shown,
// so a false result does not prove that the path exists.
bool IsShown(engine::World& world, const std::string& path) {
    engine::Object* o = FindAny(world, path);
    return o && o->ActiveInHierarchy();
}

// Reads the live amount on each call, so a HUD text is compared with the money of the same moment,
// whatever was spent or earned before.
int Money() {
    return UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY);
}
BuildingBehaviour* Building(int id) {
    return GameManager::Building()->GetBuilding(id);
}
// Reads the stored data, not the world's building, so it can turn true while the build sequence is
// still running.
bool IsOpen(int id) {
    return UserDataManager::Building()->GetBuildingData(id)->IsOpen;
}
CarryModule* Carry() {
    return GameManager::Player()->CarryModule();
}

// Boots into the first stage and runs until its screen has started.
void StartGame(HeadlessGame& g) {
    engine::Log::ClearCaptured();
    // ASSERT_TRUE leaves just this function. Called from SetUp, a failed boot also keeps gtest
    // from running the test body.
    ASSERT_TRUE(g.BootToFirstStage());
    g.Step(2);
}

// gtest makes a new fixture for each test, so each one boots its own game and no money, buff or
// building carries over.
class ScreenE2E : public ::testing::Test {
protected:
    void SetUp() override { StartGame(game); }
    engine::Object* Find(const std::string& path) { return FindAny(game.World(), path); }
    std::string TextOf(const std::string& path) {
        engine::Object* o = Find(path);
        // A missing object gives a text that names its path, so the failed comparison says what
        // was not found. An object that is found must have a Text.
        return o ? o->GetComponent<engine::Text>()->GetText() : "<missing " + path + ">";
    }
    bool Shown(const std::string& path) { return IsShown(game.World(), path); }
    UIMain_Guide* Guide() { return Find("UIMain/Guide")->GetComponent<UIMain_Guide>(); }
    void Back() {
        game.World().Service<engine::InputSystem>().UseScript().PressBack();
        game.Step();
    }

    // Stands on the building's pad until it opens, watching the letterbox and
    // the HUD's bars while its build sequence runs.
    void Buy(int id, bool& letterBoxSeen, bool& barsHiddenMeanwhile) {
        BuildingBehaviour* b = Building(id);
        ASSERT_TRUE(player.WalkTo(player.ZonePoint(b->GetPurchaseArea()->GetObject())));
        ASSERT_TRUE(player.WaitUntil(60 * 20, [&] {
            if (Shown("SystemManager/UI/LetterBox")) {
                letterBoxSeen = true;
                // Assigned on every check with the letterbox up, so the last such check decides.
                // If the letterbox does not show during this wait, the caller's value stays.
                barsHiddenMeanwhile = !Shown("UIMain/Top") && !Shown("UIMain/Bottom");
            }
            return IsOpen(id);
        }));
        // The building can be open while its sequence still holds the input. Waiting for the
        // unlock lets the sequence finish before the player walks on, and still catches a
        // letterbox that shows only now.
        ASSERT_TRUE(player.WaitUntil(60 * 20, [&] {
            if (Shown("SystemManager/UI/LetterBox")) letterBoxSeen = true;
            return !GameManager::Input()->IsLocked;
        }));
        // Leaves the pad, so that the next walk does not start on it.
        player.WalkTo(player.Position() + engine::Vec3(0, 0, -3));
    }

    HeadlessGame game;
    // Declared after game because it is built from it: members are constructed in this order and
    // destroyed in reverse.
    ScriptedPlayer player{game};
};

TEST_F(ScreenE2E, PurchaseShowsTheMoneyTheLetterBoxAndOneCompletionDisplay) {
    EXPECT_EQ(TextOf("UIMain/Top/Money/Amount"), std::to_string(Money()));
    EXPECT_EQ(TextOf("UIMain/Top/Level/Badge/Level"), "1"); // stored level 0
    EXPECT_EQ(TextOf("UIMain/Guide/Progress/Label"), "0/1");
    // Kept from before the purchase, since CurrentSpec gives another step once this one is
    // completed.
    const int firstStep = UserDataManager::Guide()->CurrentSpec()->id;

    bool letterBox = false, barsHidden = false;
    Buy(kTomatoFarm, letterBox, barsHidden);
    EXPECT_TRUE(letterBox);
    EXPECT_TRUE(barsHidden);
    // Buy returns once the input is unlocked, so by then the letterbox must be gone and both bars
    // back.
    EXPECT_FALSE(Shown("SystemManager/UI/LetterBox"));
    EXPECT_TRUE(Shown("UIMain/Top"));
    EXPECT_TRUE(Shown("UIMain/Bottom"));
    EXPECT_EQ(TextOf("UIMain/Top/Money/Amount"), std::to_string(Money()));

    // The build completed the first step: one completion display, then the next step.
    ASSERT_TRUE(game.RunUntil(120, [&] { return !Guide()->IsFxPlaying(); }));
    EXPECT_EQ(Guide()->CompletionCount(), 1);
    EXPECT_NE(Guide()->LastGuideIndex(), firstStep);
    // The panel must show the step that the user data holds, not merely a different one from the
    // first.
    EXPECT_EQ(Guide()->LastGuideIndex(), UserDataManager::Guide()->CurrentSpec()->id);
    EXPECT_EQ(TextOf("UIMain/Guide/Progress/Label"), "0/5");
    // Its effect has played and leaves the step's text and progress clear.
    EXPECT_FALSE(Shown("UIMain/Guide/ClearFx"));
    // Further GUIDE events without a new step play no further display.
    SystemManager::Event()->Notify(EVENT_TYPE::GUIDE);
    SystemManager::Event()->Notify(EVENT_TYPE::GUIDE);
    // Notify calls its listeners before it returns, so the count can be read without a step in
    // between.
    EXPECT_EQ(Guide()->CompletionCount(), 1);
    // Covers everything logged since StartGame cleared the log, the boot included.
    EXPECT_FALSE(engine::Log::Contains("threw", engine::LogLevel::Error));
}

TEST_F(ScreenE2E, TheTopBarShowsTheCurrentValuesWhenItComesBack) {
    // Hidden (as behind a build sequence's letterbox), the bar hears no events.
    Find("UIMain/Top")->SetActive(false);
    UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 2251);
    UserDataManager::Currency()->Add(CURRENCY_TYPE::STAR, 11);
    UserDataManager::Level()->Level = 8;
    // The level is set by plain assignment, so its event is raised by hand, and raised while the
    // bar is hidden.
    SystemManager::Notify(EVENT_TYPE::LEVEL);
    Find("UIMain/Top")->SetActive(true);
    // No step runs after SetActive(true), so the bar has to refresh its texts while it is being
    // activated.
    EXPECT_EQ(TextOf("UIMain/Top/Money/Amount"), std::to_string(Money()));
    EXPECT_EQ(TextOf("UIMain/Top/Star/Amount"),
              std::to_string(UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::STAR)));
    // The badge shows the stored level plus one: 8 is shown as 9, as 0 is shown as 1 at the start.
    EXPECT_EQ(TextOf("UIMain/Top/Level/Badge/Level"), "9");
}

TEST_F(ScreenE2E, TheSearchButtonTurnsTheCameraToTheStepsTarget) {
    ASSERT_TRUE(game.RunUntil(60, [&] { return Shown("UIMain/Guide/BtnSearch"); }));
    GuideManager* guide = GameManager::Guide();
    ASSERT_FALSE(guide->IsSearching());
    ASSERT_TRUE(engine::ClickPath(game.World(), "UIMain/Guide/BtnSearch"));
    EXPECT_TRUE(guide->IsSearching());
    // The search starts at the click, but the input lock may follow some steps later. Waiting for
    // the lock first proves that it was taken, so the final check shows a real release.
    ASSERT_TRUE(game.RunUntil(60 * 2, [] { return GameManager::Input()->IsLocked; }));
    ASSERT_TRUE(game.RunUntil(60 * 5, [&] { return !guide->IsSearching(); }));
    EXPECT_FALSE(GameManager::Input()->IsLocked);
}

// A landscape window keeps the middle of the screen, where the farmer stands,
// clear: the guide panel docks at the top right; back in portrait it hangs
// in the middle again.
TEST_F(ScreenE2E, InALandscapeScreenTheGuidePanelLeavesTheMiddleClear) {
    engine::UiSystem& ui = engine::UiSystem::Of(game.World());
    // Looks the frame up anew on each call, because the rectangle changes with the screen size.
    auto guideRect = [&] { return engine::FrameOf(*Find("UIMain/Guide")).ScreenRect(); };
    const engine::Rect portrait = guideRect();
    // 540 is half of the 1080 wide portrait screen.
    EXPECT_NEAR(portrait.Center().x, 540, 1);

    ui.SetScreenSize({1280, 720});
    game.Step();
    const engine::Rect landscape = guideRect();
    // x is the panel's left edge and 640 half of the width, so the whole panel lies in the right
    // half.
    EXPECT_GT(landscape.x, 640) << "the panel covers the middle";
    EXPECT_LE(landscape.x + landscape.width, 1280.5f);
    // Screen y grows upwards: y is the bottom edge, and 360 is half of the height.
    EXPECT_GT(landscape.y, 360) << "the panel reaches the middle";
    // Clear of the options button above it.
    const engine::Rect option = engine::FrameOf(*Find("UIMain/Top/BtnOption")).ScreenRect();
    // The panel's top edge may touch the button's bottom edge, with half a pixel allowed for
    // rounding.
    EXPECT_LE(landscape.y + landscape.height, option.y + 0.5f);

    ui.SetScreenSize({1080, 1920});
    game.Step();
    // Compared exactly: a turn to landscape and back must not shift the panel at all.
    EXPECT_EQ(guideRect().x, portrait.x);
    EXPECT_EQ(guideRect().y, portrait.y);
}

TEST_F(ScreenE2E, CarryPanelFollowsTheLoadAndMoneyFollowsTheCollection) {
    bool letterBox = false, barsHidden = false;
    // Buy needs both flags as outputs, but this test does not check them.
    Buy(kTomatoFarm, letterBox, barsHidden);
    Buy(kCounter, letterBox, barsHidden);
    EXPECT_EQ(TextOf("UIMain/Top/Money/Amount"), std::to_string(Money()));
    EXPECT_FALSE(Shown("UIMain/Carry/Slot0"));

    auto* farm = static_cast<FarmBuilding*>(Building(kTomatoFarm));
    ASSERT_TRUE(player.WaitUntil(60 * 60, [farm] { return farm->Farm()->Plants[0]->IsComplete(); }));
    for (const auto& plant : farm->Farm()->Plants) {
        // Checked before each walk, so picking stops at three or more. A plant may take the load
        // past three, which is why the amount is read after the loop.
        if (Carry()->CountOf(ITEM_TYPE::TOMATO) >= 3) break;
        player.WalkTo(player.ZonePoint(plant->GetObject()), 60 * 20, 0.2f);
        game.Step(10);
    }
    const int carried = Carry()->CountOf(ITEM_TYPE::TOMATO);
    ASSERT_GE(carried, 3);
    EXPECT_TRUE(Shown("UIMain/Carry/Slot0"));
    EXPECT_EQ(TextOf("UIMain/Carry/Slot0/Amount"), std::to_string(carried));
    // Slots go by kind, not by piece: three tomatoes fill Slot0 with the amount 3 and leave Slot1
    // hidden.
    EXPECT_FALSE(Shown("UIMain/Carry/Slot1"));

    Counter* counter = static_cast<CounterBuilding*>(Building(kCounter))->Counter();
    ASSERT_TRUE(player.WalkTo(player.ZonePoint(counter->GetObject())));
    ASSERT_TRUE(player.WaitUntil(60 * 10, [] { return Carry()->CarryingAmount() == 0; }));
    EXPECT_FALSE(Shown("UIMain/Carry/Slot0")); // nothing carried: every slot hidden
    ASSERT_TRUE(player.WalkTo(player.Position() + engine::Vec3(0, 0, 3)));

    MoneyStack* stack = counter->MoneyStack();
    ASSERT_TRUE(player.WaitUntil(60 * 120, [&] { return stack->Count() >= carried; }));
    // Read before walking to the stack, because money may already be collected on the way in.
    const int before = Money();
    ASSERT_TRUE(player.WalkTo(player.ZonePoint(stack->GetObject())));
    ASSERT_TRUE(player.WaitUntil(60 * 10, [&] { return Money() > before; }));
    EXPECT_EQ(TextOf("UIMain/Top/Money/Amount"), std::to_string(Money()));
}

// More kinds carried than the panel has slots: the first four show, the rest
// are left out and said once, and nothing reads past the slots.
TEST_F(ScreenE2E, CarryPanelShowsAsManyKindsAsItHasSlots) {
    // Leaves only this test's lines for the count of reports below.
    engine::Log::ClearCaptured();
    const ITEM_TYPE kinds[] = {ITEM_TYPE::TOMATO, ITEM_TYPE::CORN, ITEM_TYPE::WHEAT, ITEM_TYPE::MILK,
                               ITEM_TYPE::EGG};
    for (ITEM_TYPE kind : kinds) {
        ItemBehaviour* good = GameManager::Item()->GetItem(kind)->GetPoolItem();
        good->GetObject()->SetActive(true);
        Carry()->AddItem(good, false, true);
        // A step after each good lets the panel follow the load one kind at a time, so the fifth
        // kind arrives when four are already carried.
        game.Step();
    }
    ASSERT_EQ(Carry()->CarryingAmount(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Shown("UIMain/Carry/Slot" + std::to_string(i))) << i;
    // The last slot counts its own kind alone; the fifth kind is not added to it.
    EXPECT_EQ(TextOf("UIMain/Carry/Slot3/Amount"), "1");
    int said = 0;
    for (const auto& line : engine::Log::Captured())
        said += line.text.find("UIMain_Carry") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST_F(ScreenE2E, BuffSlotsCountDownAndAPermanentBuffShowsInfinity) {
    EXPECT_FALSE(Shown("UIMain/Buffs/Slot0"));
    EXPECT_FALSE(Shown("UIMain/Buffs/Slot1"));
    UserDataManager::Buff()->ActiveBuff(BUFF_TYPE::POWER_UP, 300);
    UserDataManager::Buff()->SetInfiniteBuff(BUFF_TYPE::MOVE_SPEED);
    game.Step();
    EXPECT_TRUE(Shown("UIMain/Buffs/Slot0"));
    // 300 seconds are 5 minutes, hence "05 : 00".
    EXPECT_EQ(TextOf("UIMain/Buffs/Slot0/Timer"), "05 : 00");
    EXPECT_TRUE(Shown("UIMain/Buffs/Slot1"));
    EXPECT_EQ(TextOf("UIMain/Buffs/Slot1/Timer"), "∞");
    // The game clock moves in minute steps, and so does the countdown.
    game.Step(60 * 61);
    EXPECT_EQ(TextOf("UIMain/Buffs/Slot0/Timer"), "04 : 00");
    EXPECT_EQ(TextOf("UIMain/Buffs/Slot1/Timer"), "∞");
}

// Uses no fixture, because it needs two games in turn on one save directory.
TEST(ScreenE2EOptions, OptionsOpenFromTheirButtonSwitchPersistAndCloseOnBack) {
    // Declared first, so the directory outlives both games.
    testsupport::TempDir dir;
    struct Row {
        const char* path;
        // A pointer to member lets one loop read a different flag of Option for each row.
        bool Option::*flag;
    } const rows[] = {{"Music", &Option::BGM}, {"Sound", &Option::SFX}, {"Vibration", &Option::Haptic}};
    {
        HeadlessGame game(3, dir.Str());
        StartGame(game);
        engine::World& world = game.World();
        EXPECT_EQ(UIHandler::OpenPopupsText(), "-");
        ASSERT_TRUE(engine::ClickPath(world, "UIMain/Top/BtnOption"));
        game.Step();
        ASSERT_TRUE(IsShown(world, kOptions));
        EXPECT_EQ(UIHandler::OpenPopupsText(), "UIPopup_Option");
        EXPECT_EQ(
            FindAny(world, std::string(kOptions) + "/Panel/Version")->GetComponent<engine::Text>()->GetText(),
            "v" + UIPopup_Option::VersionText());
        // Logged in: the player's id and the cloud-save row, which works once a minute.
        EXPECT_NE(FindAny(world, std::string(kOptions) + "/Panel/PlayerId")
                      ->GetComponent<engine::Text>()
                      ->GetText(),
                  "");
        auto* options = UIHandler::GetPopup<UIPopup_Option>();
        ASSERT_TRUE(engine::ClickPath(world, std::string(kOptions) + "/Panel/CloudSave"));
        // The first click starts the full wait.
        EXPECT_FLOAT_EQ(options->SaveTimer(), UIPopup_Option::SAVE_COOLDOWN);
        game.Step(60);
        ASSERT_TRUE(engine::ClickPath(world, std::string(kOptions) + "/Panel/CloudSave"));
        // A second click that started the wait again would put the timer back to the full value
        // and fail here.
        EXPECT_LT(options->SaveTimer(), UIPopup_Option::SAVE_COOLDOWN); // too soon: the wait goes on
        for (const Row& row : rows) {
            const std::string toggle = std::string(kOptions) + "/Panel/" + row.path + "/Switch";
            // The flag must start on, or the click below would switch it on instead of off.
            ASSERT_TRUE(OptionManager::Instance()->GetOption().*row.flag) << row.path;
            ASSERT_TRUE(engine::ClickPath(world, toggle)) << row.path;
            game.Step();
            EXPECT_FALSE(OptionManager::Instance()->GetOption().*row.flag) << row.path;
            EXPECT_TRUE(IsShown(world, toggle + "/Off")) << row.path;
        }
        // Switching the music back on sets it on, whatever it was told before.
        ASSERT_TRUE(engine::ClickPath(world, std::string(kOptions) + "/Panel/Music/Switch"));
        game.Step();
        // Music ends on while sound and vibration stay off. With this mix, a second game that fell
        // back to all on or all off would be noticed.
        EXPECT_TRUE(OptionManager::Instance()->GetOption().BGM);

        game.World().Service<engine::InputSystem>().UseScript().PressBack();
        game.Step();
        EXPECT_FALSE(IsShown(world, kOptions));
        EXPECT_EQ(UIHandler::OpenPopupsText(), "-");
        // The first game ends with this block, before the second one boots on the same directory.
        game.LoseFocus();
    }
    HeadlessGame again(4, dir.Str());
    StartGame(again);
    // Fetched after the second boot, so the values come from the new game and not from the one
    // that has ended.
    const Option& kept = OptionManager::Instance()->GetOption();
    EXPECT_TRUE(kept.BGM);
    EXPECT_FALSE(kept.SFX);
    EXPECT_FALSE(kept.Haptic);
    ASSERT_TRUE(engine::ClickPath(again.World(), "UIMain/Top/BtnOption"));
    again.Step();
    // The rows start from the kept settings.
    EXPECT_TRUE(IsShown(again.World(), std::string(kOptions) + "/Panel/Sound/Switch/Off"));
    EXPECT_TRUE(IsShown(again.World(), std::string(kOptions) + "/Panel/Music/Switch/On"));
}

} // namespace
