// The developer commands, each run by its operation name through the debug
// console, on the real data.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/services/AdManager.hpp"
#include "game/specdata/SpecGuide.hpp"
#include "game/system/EventManager.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/ILevelUpPopup.hpp"
#include "game/userdata/UserBuff.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/userdata/UserLevel.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/truck/TradeReceipt.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "platform/DebugConsole.hpp"
#include "platform/ads/AdsServices.hpp"
#include "platform/ads/SimulatedAds.hpp"
#include "support/HeadlessGame.hpp"

using namespace game;
using testsupport::HeadlessGame;

namespace {

// Reads the loaded player data anew on each call. Currency() is null from a restart until the new
// boot has loaded, so call this only while player data is present.
int64_t Money() {
    return UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY);
}

class CheatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing comes before the boot, so a later search of the log finds text logged by this
        // test's own boot and commands. A failed boot is a fatal failure in SetUp, and GoogleTest
        // then skips the test body.
        engine::Log::ClearCaptured();
        ASSERT_TRUE(game.BootToFirstStage());
        game.Step(2);
    }
    // The result says whether the console knew the name, not whether the command achieved
    // anything, so the tests check the effect separately. One frame is played after the command; a
    // test that must look before that frame calls the console itself, as the Restart test does.
    bool Run(const std::string& name) {
        const bool found = platform::DebugConsole::Of(game.World()).Run(name);
        game.Step();
        return found;
    }
    HeadlessGame game;
};

// Takes the place of the receipt window: it writes down the order lines and keeps the claim action
// without running it, so the test chooses when to claim. Lines are appended, so a second opening
// would show up as extra lines.
struct ReceiptLog : ITradeReceipt {
    std::vector<std::pair<ITEM_TYPE, int>> lines;
    std::function<void(int)> claim;
    void Open(const std::vector<ItemRequirement>& orders, std::function<void(int)> onClaim) override {
        for (const auto& o : orders)
            lines.emplace_back(o.RequireItemType, o.RequireItemAmount);
        claim = std::move(onClaim);
    }
};

// Counts the events of one kind on the bus.
struct EventCount : IEventListener {
    EVENT_TYPE type;
    int count = 0;
    explicit EventCount(EVENT_TYPE t) : type(t) {}
    bool IsEventListening() override { return true; }
    void OnEventNotify(EVENT_TYPE eventType, const EventMessage&) override { count += eventType == type; }
};

struct LevelUpLog : ILevelUpPopup {
    std::vector<std::pair<int, int>> opened;
    void OpenLevelUpPopup(int star, int money) override { opened.emplace_back(star, money); }
};

} // namespace

TEST_F(CheatTest, EveryCommandIsListedUnderItsCategoryWithItsDisplayName) {
    const auto& console = platform::DebugConsole::Of(game.World());
    // Names and categories are compared byte for byte, and the space at the end of "시스템 " is part
    // of that category's name. The check goes from this table to the console, so a new command
    // needs its own row here to be covered.
    struct Entry {
        const char* category;
        const char* display;
        const char* name;
    } const expected[] = {
        {"Time Scale", "Scale ++", "AddTimeScale"},
        {"Time Scale", "Scale --", "RemoveTimeScale"},
        {"시스템 ", "재시작", "Restart"},
        {"광고", "광고 제거", "RemoveAD"},
        {"광고", "보상 광고", "PlayRewarded"},
        {"광고", "전면 광고", "PlayInterstitial"},
        {"광고", "배너 광고", "PlayBanner"},
        {"가이드", "가이드 강제 클리어", "ClearGuide"},
        {"가이드", "스테이지 가이드 시작", "StartCurrentStageGuide"},
        {"건물", "모든 건물 해제", "BuildALL"},
        {"버프", "이동속도 +2s", "AddMoveBuff"},
        {"버프", "이동속도 무한", "AddMoveBuffInfi"},
        {"버프", "힘 +2s", "AddPower"},
        {"버프", "힘 무한", "AddPowerInfi"},
        {"버프", "광고 제거", "AddADRemove"},
        {"씬", "Stage Scene", "SwitchScene"},
        {"씬", "Farm Scene 1", "SwitchSceneFarm"},
        {"씬", "Farm Scene 2", "SwitchSceneFarm2"},
        {"씬", "Farm Scene 3", "SwitchSceneFarm3"},
        {"세이브", "캐리모듈세이브", "SaveCarryModule"},
        {"세이브", "Restore kept save", "RestoreRecovered"},
        {"Backend", "유저정보 세이브", "Save"},
        {"인게임", "지프 영수증 강제팝업", "OpenJeepReceipt"},
        {"레벨업", "경험치", "AddExp"},
        {"레벨업", "레벨업", "LevelUp"},
    };
    for (const Entry& e : expected) {
        const platform::DebugCommand* command = console.FindCommand(e.name);
        ASSERT_NE(command, nullptr) << e.name;
        EXPECT_EQ(command->displayName, e.display) << e.name;
        bool inCategory = false;
        for (const auto& category : console.Categories())
            if (category.name == e.category)
                for (const auto& c : category.commands)
                    inCategory |= c.name == e.name;
        EXPECT_TRUE(inCategory) << e.name << " under " << e.category;
    }
}

TEST_F(CheatTest, TheTimeScaleGoesUpWithoutBoundAndDownNeverBelowOne) {
    Run("RemoveTimeScale");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    for (int i = 0; i < 3; ++i)
        Run("AddTimeScale");
    EXPECT_EQ(engine::Time::TimeScale(), 4.0f);
    Run("RemoveTimeScale");
    EXPECT_EQ(engine::Time::TimeScale(), 3.0f);
}

TEST_F(CheatTest, BuffCommandsStartTheirBuffs) {
    struct Case {
        const char* name;
        BUFF_TYPE type;
        bool infinite;
    } const cases[] = {
        {"AddMoveBuff", BUFF_TYPE::MOVE_SPEED, false}, {"AddMoveBuffInfi", BUFF_TYPE::MOVE_SPEED, true},
        {"AddPower", BUFF_TYPE::POWER_UP, false},      {"AddPowerInfi", BUFF_TYPE::POWER_UP, true},
        {"RemoveAD", BUFF_TYPE::AD_REMOVE, true},      {"AddADRemove", BUFF_TYPE::AD_REMOVE, true}};
    // All cases run in one game with no reset, so their order matters: the timed command of a type
    // comes before its infinite one. The other way round, the check that AddMoveBuff gives a buff
    // with an end would meet one already made infinite.
    for (const Case& c : cases) {
        ASSERT_TRUE(Run(c.name)) << c.name;
        const Buff& buff = UserDataManager::Buff()->GetBuff(c.type);
        EXPECT_TRUE(buff.IsActive) << c.name;
        EXPECT_EQ(buff.IsInfinite(), c.infinite) << c.name;
    }
}

TEST_F(CheatTest, BuildAllOpensEveryBuildingOfTheStage) {
    ASSERT_TRUE(Run("BuildALL"));
    game.Step(60);
    // Counting guards against an empty list, over which the loop would check nothing and still
    // pass. The stage must have at least six buildings.
    int total = 0;
    for (const auto& [id, ref] : GameManager::Building()->Buildings()) {
        ++total;
        const BuildingData* record = UserDataManager::Building()->GetBuildingData(id);
        ASSERT_NE(record, nullptr) << "building " << id << " of the scene has no row in SpecBuilding";
        EXPECT_TRUE(record->IsOpen) << id;
    }
    EXPECT_GT(total, 5);
    EXPECT_EQ(game.World().FaultCount(), 0u);
}

TEST_F(CheatTest, FarmScene2OnALockedStageOpensItAndTravels) {
    ASSERT_FALSE(UserDataManager::Stage()->GetStage(20000)->IsOpen);
    ASSERT_TRUE(Run("SwitchSceneFarm2"));
    EXPECT_TRUE(UserDataManager::Stage()->GetStage(20000)->IsOpen);
    ASSERT_TRUE(game.RunUntilScene("Farm_20000"));
    EXPECT_EQ(UserDataManager::Stage()->CurrentStageID, 20000);
    ASSERT_TRUE(Run("SwitchSceneFarm"));
    EXPECT_TRUE(game.RunUntilScene("Farm_10000"));
}

TEST_F(CheatTest, TheStageSceneCommandAsksForASceneTheGameDoesNotHave) {
    ASSERT_TRUE(Run("SwitchScene"));
    game.Step(5);
    EXPECT_EQ(game.World().ActiveSceneName(), "Farm_10000");
}

TEST_F(CheatTest, TheJeepReceiptShowsThreeLinesOfAHundredAndPaysNothing) {
    ReceiptLog receipt;
    // The game is handed the address of a local object, so it is taken out again at the end of the
    // test, before the object is destroyed.
    SetUpward<ITradeReceipt>(game.World(), &receipt);
    const int64_t before = Money();
    ASSERT_TRUE(Run("OpenJeepReceipt"));
    const std::vector<std::pair<ITEM_TYPE, int>> lines{
        {ITEM_TYPE::EGG, 100}, {ITEM_TYPE::WOOL, 100}, {ITEM_TYPE::MILK, 100}};
    EXPECT_EQ(receipt.lines, lines);
    // An empty std::function throws when called, so the test makes sure that Open was given an
    // action before claiming.
    ASSERT_TRUE(receipt.claim);
    receipt.claim(1234); // either claim
    game.Step();
    EXPECT_EQ(Money(), before);
    SetUpward<ITradeReceipt>(game.World(), nullptr);
}

TEST_F(CheatTest, LevelUpShowsOneStarAndOneMoneyAndCreditsNothing) {
    LevelUpLog popup;
    SetUpward<ILevelUpPopup>(game.World(), &popup);
    const int64_t before = Money();
    ASSERT_TRUE(Run("LevelUp"));
    ASSERT_EQ(popup.opened.size(), 1u);
    EXPECT_EQ(popup.opened[0], std::make_pair(1, 1));
    EXPECT_EQ(Money(), before);
    SetUpward<ILevelUpPopup>(game.World(), nullptr);

    // Ten points of experience may carry the player over a level, and Exp is then not simply ten
    // higher. So either result passes: exactly ten more, or a higher level than before.
    const float exp = UserDataManager::Level()->Exp;
    const int level = UserDataManager::Level()->Level;
    ASSERT_TRUE(Run("AddExp"));
    EXPECT_TRUE(UserDataManager::Level()->Exp == exp + 10 || UserDataManager::Level()->Level > level);
}

TEST_F(CheatTest, GuideCommandsClearTheStepAndStartTheStagesGuide) {
    const int index = UserDataManager::Guide()->GuideIndex;
    ASSERT_TRUE(Run("ClearGuide"));
    EXPECT_EQ(UserDataManager::Guide()->GuideIndex, index + 1);
    ASSERT_TRUE(Run("StartCurrentStageGuide"));
    // Looks up the position of the first guide row of stage 10000; the loop ends as soon as one is
    // found. GuideIndex counts positions in this list, and -1 would mean that the stage has no
    // steps.
    int first = -1;
    const auto& rows = SpecGuide::GetList();
    for (size_t i = 0; i < rows.size() && first < 0; ++i)
        if (rows[i]->groupID == 10000) first = static_cast<int>(i);
    EXPECT_EQ(UserDataManager::Guide()->GuideIndex, first);
    EXPECT_EQ(UserDataManager::Guide()->GuideProgress, 0);
}

TEST_F(CheatTest, SaveCommandsWriteThePlayerDataAndTheWorldSlots) {
    engine::SaveStore& store = game.World().Service<engine::SaveStore>();
    // The default file goes first, so keys written during the boot cannot satisfy the checks
    // below. SaveCarryModule must then write the world slot of stage 10000 without the player
    // data, and Save must add the player data.
    store.DeleteFile(engine::SaveStore::kDefaultFile);
    ASSERT_TRUE(Run("SaveCarryModule"));
    EXPECT_TRUE(store.HasKey("Player_10000"));
    EXPECT_FALSE(store.HasKey("UserData"));
    ASSERT_TRUE(Run("Save"));
    EXPECT_TRUE(store.HasKey("UserData"));
}

TEST_F(CheatTest, AdCommandsPlayTheRewardedTheInterstitialAndTheBanner) {
    auto& ads = *platform::AdsServices::Of(game.World()).Simulated();
    ASSERT_TRUE(game.RunUntil(120, [] {
        AdManager* m = SystemManager::AD();
        return m->IsInitialized() && m->Reward()->HasAd() && m->Interstitial()->HasAd();
    }));
    const int64_t before = Money();
    ASSERT_TRUE(Run("PlayRewarded"));
    game.Step(60 * 7);
    EXPECT_EQ(Money(), before + 1000);

    ASSERT_TRUE(Run("PlayInterstitial"));
    EXPECT_TRUE(ads.Overlay().shown);
    EXPECT_EQ(ads.Overlay().format, platform::AdFormat::Interstitial);
    game.Step(60 * 7);

    ads.DestroyBanner();
    ASSERT_TRUE(Run("PlayBanner"));
    game.Step(2);
    EXPECT_TRUE(ads.BannerShown());
    // The ad-free buff takes the banner away and keeps it away.
    Run("AddADRemove");
    Run("PlayBanner");
    game.Step(2);
    EXPECT_FALSE(ads.BannerShown());
}

TEST_F(CheatTest, RestartClearsTheGameAndWaitsForTheNewBootBeforeThePlayerDataIsRead) {
    // Kept before the 500 is added and saved. If the restart loaded the old save, the money
    // afterwards would be this amount plus 500.
    const int64_t fresh = Money();
    UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 500);
    UserDataManager::Instance()->Save();
    // Goes to the console directly, because Run would play a frame and the checks below are about
    // the moment right after the command.
    ASSERT_TRUE(platform::DebugConsole::Of(game.World()).Run("Restart"));
    // Until the new boot has loaded, there is no player data to read or write back.
    EXPECT_EQ(UserDataManager::Currency(), nullptr);
    EXPECT_FALSE(UserDataManager::Instance()->Save());
    ASSERT_TRUE(game.RunUntil(600, [] { return UserDataManager::Instance()->IsLoaded; }));
    EXPECT_EQ(Money(), fresh);
    // The new game comes up on its first stage.
    ASSERT_TRUE(game.RunUntilScene("GameInit"));
    // The old game was on Farm_10000 too, so the wait for GameInit above has to come first;
    // otherwise the scene being left could satisfy this one.
    ASSERT_TRUE(game.RunUntilScene("Farm_10000"));
    ASSERT_TRUE(game.RunUntil(60, [] { return GameManager::Player() != nullptr; }));
    EXPECT_EQ(Money(), fresh);
    EXPECT_EQ(game.World().FaultCount(), 0u);
}

// The kept copy of a save made with data this game's data lacked is put back
// once the data has its ids, and the game starts on it; with none to put back,
// nothing changes.
TEST_F(CheatTest, RestoreRecoveredPutsBackAKeptSaveWhoseIdsTheDataHasAgain) {
    engine::SaveStore& store = game.World().Service<engine::SaveStore>();
    const int64_t playing = Money();
    ASSERT_TRUE(Run("RestoreRecovered"));
    EXPECT_TRUE(engine::Log::Contains("nothing is restored"));
    EXPECT_EQ(Money(), playing);

    UserDataManager::Instance()->Save();
    auto kept = nlohmann::ordered_json::parse(store.LoadText(UserDataManager::USER_DATA_KEY));
    // A save the game has just written serves as the kept one, so its layout is right; only the
    // first currency's amount is changed. Finding 4321 in the new game shows which save it started
    // on.
    kept["Currency"]["Currencies"][0]["Amount"] = 4321;
    // The save, its last uid and its list of unknown ids belong together through the ending _7,
    // and all three go to the Recovered file. The list has one id per line with its kind before
    // it, and stage 20000 and building 10001 are ids that the data has.
    store.SetText("UserData_7", kept.dump(), "Recovered");
    store.SetText("LastUid_7", store.LoadText(UserDataManager::LAST_UID_KEY), "Recovered");
    store.SetText("RecoveredUnknown_7", "stage 20000\nbuilding 10001\n", "Recovered");
    ASSERT_TRUE(Run("RestoreRecovered"));
    ASSERT_TRUE(game.RunUntilScene("GameInit"));
    ASSERT_TRUE(game.RunUntilScene("Farm_10000"));
    ASSERT_TRUE(game.RunUntil(60, [] { return GameManager::Player() != nullptr; }));
    EXPECT_EQ(Money(), 4321) << "the game runs on the kept save";
    EXPECT_EQ(game.World().FaultCount(), 0u);
}

TEST_F(CheatTest, TheGameARestartLeftBehindRaisesNothingWhenItsBuffEnds) {
    // A timed buff of the old game, then the restart: the old farmer is gone
    // with his stage, and the new game has no buff to end.
    ASSERT_TRUE(Run("AddMoveBuff"));
    ASSERT_TRUE(Run("Restart"));
    ASSERT_TRUE(game.RunUntilScene("GameInit"));
    ASSERT_TRUE(game.RunUntilScene("Farm_10000"));
    ASSERT_TRUE(game.RunUntil(60, [] { return GameManager::Player() != nullptr; }));
    EventCount buffEvents(EVENT_TYPE::BUFF);
    // Listening starts when the new farmer is on the stage, so events from the boot are not
    // counted. The bus is given a pointer to a local object, which is why it is removed before the
    // test ends.
    SystemManager::Event()->AddListener(&buffEvents);
    // The game clock reads the time once a minute, so the old buff's end
    // falls within the next minute of play.
    game.Step(testsupport::Frames(70.0f));
    SystemManager::Event()->RemoveListener(&buffEvents);
    EXPECT_EQ(buffEvents.count, 0);
    EXPECT_EQ(game.World().FaultCount(), 0u);
}
