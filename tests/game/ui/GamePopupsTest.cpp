// The game's popups on the real data, opened the way the game opens them and
// played headless: the level-up and the interstitial notice, the trade
// receipt, the stage travel, the shop, the upgrades and the star tree.
//
// In this order: the stand-ins and the fixture; the level-up and the
// interstitial notice; the trade receipt; the stage travel; the shop; the
// upgrade popup; the star tree and its recycling list; the delegate relay.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/specdata/SpecTree.hpp"
#include "game/system/InputManager.hpp"
#include "game/system/SceneHandler.hpp"
#include "game/system/SoundManager.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/Upward.hpp"
#include "game/ui/levelup/UIPopup_Interstitial.hpp"
#include "game/ui/levelup/UIPopup_LevelUp.hpp"
#include "game/ui/popup/UIHandler.hpp"
#include "game/ui/receipt/UIPopup_Receipt.hpp"
#include "game/ui/scene/UIScene_Bottom_Button.hpp"
#include "game/ui/scene/UIScene_Button_Tree.hpp"
#include "game/ui/shop/UIPopup_Shop.hpp"
#include "game/ui/stage/UIPopup_Stage.hpp"
#include "game/ui/tree/UIDelegate.hpp"
#include "game/ui/tree/UIPopup_Tree.hpp"
#include "game/ui/upgrade/UIPopup_Upgrade.hpp"
#include "game/userdata/IAds.hpp"
#include "game/userdata/ITelemetry.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserLevel.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/userdata/UserUpgrade.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/actors/money/MoneyClaimBehaviour.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/ExitBehaviour.hpp"
#include "game/world/sites/building/IPopupOpener.hpp"
#include "game/world/sites/building/UpgradeArea.hpp"
#include "game/world/sites/building/UpgradeBuilding.hpp"
#include "game/world/sites/truck/TradeReceipt.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/save/ISave.hpp"
#include "game/world/stage/save/SaveManager.hpp"
#include "support/HeadlessGame.hpp"
#include "support/Upcalls.hpp"

using namespace game;
using testsupport::HeadlessGame;

namespace {

// Ends in a slash so that a popup's name can be appended directly; Click adds it by itself, while
// Find, Shown and TextOf need the full path.
constexpr const char* kPopups = "SystemManager/UI/Popups/";

// Rewarded ads that wait for the test to end them, and a count of interstitials.
struct ScriptedAds : IAds {
    // The two lists grow together, one entry in each per requested ad. Reward runs the first list
    // and Skip the second, and both empty the two, so one request never gets both answers.
    std::vector<std::function<void()>> rewards, fails;
    int interstitials = 0;
    void ShowRewardedAD(std::function<void()> complete, std::function<void()> fail) override {
        rewards.push_back(std::move(complete));
        fails.push_back(std::move(fail));
    }
    void ShowInterstitial() override { ++interstitials; }
    void Reward() {
        // The callbacks are taken out and both lists emptied before the first one runs: a callback
        // may ask for another ad, which would otherwise append to the list being walked.
        auto done = std::move(rewards);
        rewards.clear();
        fails.clear();
        for (auto& f : done)
            if (f) f();
    }
    void Skip() {
        // Same order as in Reward, with the fail callbacks run and the complete ones dropped.
        auto skipped = std::move(fails);
        rewards.clear();
        fails.clear();
        for (auto& f : skipped)
            if (f) f();
    }
};
// Keeps the placement names in the order they were sent, so a test can check both the name and
// that it was sent exactly once.
struct PlacementLog : ITelemetry {
    std::vector<std::string> placements;
    void SendAdRewarded(const std::string& placement) override { placements.push_back(placement); }
};

int64_t Amount(CURRENCY_TYPE type) {
    return UserDataManager::Currency()->GetAmount(type);
}
// Writes the balance directly, without earning or spending. Tests that then look at a popup's
// buttons call its Refresh first.
void SetAmount(CURRENCY_TYPE type, int amount) {
    UserDataManager::Currency()->GetCurrency(type)->SetAmount(amount);
}

class PopupsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // Emptied before the boot, so the check in TearDown covers the messages of this test
        // alone, its boot included.
        engine::Log::ClearCaptured();
        game.Boot();
        lentAds = std::make_unique<testsupport::Lent<IAds>>(game.World(), ads);
        lentTelemetry = std::make_unique<testsupport::Lent<ITelemetry>>(game.World(), telemetry);
        ASSERT_TRUE(game.RunUntilScene("Farm_10000"));
        // The scene being there is not enough: the player can appear some frames later, and most
        // tests reach through it.
        ASSERT_TRUE(game.RunUntil(60, [] { return GameManager::Player() != nullptr; }));
        game.Step(2);
    }
    void TearDown() override {
        // The time scale is set through a static call and one test changes it, so it is put back
        // for whichever test runs next.
        engine::Time::SetTimeScale(1);
        // An exception reported to the log rather than passed on would not fail a test by itself;
        // this check makes it do so.
        EXPECT_FALSE(engine::Log::Contains("threw", engine::LogLevel::Error));
    }
    engine::World& World() { return game.World(); }
    // Only the part before the first slash is looked up in the world, the rest below that object:
    // "SystemManager/UI/Popups/X" finds SystemManager, then its child "UI/Popups/X". A path
    // without a slash gives the root itself, and a missing part gives null.
    engine::Object* Find(const std::string& path) {
        const size_t slash = path.find('/');
        engine::Object* root = World().FindObject(path.substr(0, slash));
        return root && slash != std::string::npos ? root->FindChild(path.substr(slash + 1)) : root;
    }
    // True only if the object and its parents are active. A path that leads nowhere also gives
    // false, so a check for false does not show that the object exists.
    bool Shown(const std::string& path) {
        engine::Object* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    // A missing object or text gives a marker with the path in it, so the failed comparison tells
    // which path was wrong.
    std::string TextOf(const std::string& path) {
        engine::Object* o = Find(path);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<missing " + path + ">";
    }
    // Presses by path and then runs one frame, so the effects can be checked at once; tests that
    // count frames have to include this one. The result tells whether the press hit something.
    bool Click(const std::string& popupPath) {
        const bool hit = engine::ClickPath(World(), kPopups + popupPath);
        game.Step();
        return hit;
    }
    // Scripts the key and runs one frame, in which the press is read; like Click, it costs a
    // frame.
    void Back() {
        World().Service<engine::InputSystem>().UseScript().PressBack();
        game.Step();
    }
    // The names of the open popups as one text, which is "-" when none is open.
    std::string OpenPopups() { return UIHandler::OpenPopupsText(); }
    MoneyClaimBehaviour* StarFlight() {
        return GameManager::PlayerObject()->GetComponentInChildren<MoneyClaimBehaviour>(true);
    }

    HeadlessGame game;
    ScriptedAds ads;
    PlacementLog telemetry;
    std::unique_ptr<testsupport::Lent<IAds>> lentAds;
    std::unique_ptr<testsupport::Lent<ITelemetry>> lentTelemetry;
};

// ---------------------------------------------------------------- level-up

TEST_F(PopupsE2E, ALevelUpShowsItsCreditsAndBothClaimsWork) {
    // Follows a level-up from the experience gained to the claims, and checks at each step whether
    // the credit comes from the level part, the ad claim or the flight.
    UserLevel* level = UserDataManager::Level();
    // Taken before the experience is added, because the level-up credits both currencies before
    // its popup opens.
    const int64_t stars = Amount(CURRENCY_TYPE::STAR), money = Amount(CURRENCY_TYPE::MONEY);
    // Exactly the amount the next level needs; the popup must then open by itself within 90
    // frames.
    level->AddExp(level->GetNextLevelExp());
    auto* popup = UIHandler::GetPopup<UIPopup_LevelUp>();
    ASSERT_TRUE(game.RunUntil(90, [&] { return popup->IsOpen(); }));
    // What the level part credited before opening it.
    const int star = popup->Amount(), cash = popup->MoneyAmount();
    EXPECT_GT(star, 0);
    EXPECT_EQ(Amount(CURRENCY_TYPE::STAR), stars + star);
    EXPECT_EQ(Amount(CURRENCY_TYPE::MONEY), money + cash);
    // The stored level counts from zero, so the badge shows one more.
    EXPECT_EQ(TextOf(std::string(kPopups) + "UIPopup_LevelUp/Panel/Badge/Level"),
              std::to_string(level->Level + 1));
    EXPECT_EQ(TextOf(std::string(kPopups) + "UIPopup_LevelUp/Panel/Star/Amount"), std::to_string(star));
    EXPECT_EQ(TextOf(std::string(kPopups) + "UIPopup_LevelUp/Panel/Money/Amount"), std::to_string(cash));
    // The music is silent while the popup is up and plays again once it has been claimed or
    // closed.
    EXPECT_FALSE(SystemManager::Sound()->BgmSource()->IsPlaying());

    // The ad claim: a skipped ad keeps the popup and grants nothing; a watched
    // one flies twice the stars and credits the level-up once more.
    ASSERT_TRUE(Click("UIPopup_LevelUp/Panel/BtnClaimAD"));
    ads.Skip();
    game.Step();
    EXPECT_TRUE(popup->IsOpen());
    ASSERT_TRUE(Click("UIPopup_LevelUp/Panel/BtnClaimAD"));
    ads.Reward();
    // No frame has run since the reward: closing, crediting and starting the flight all happen
    // inside the ad's callback.
    EXPECT_FALSE(popup->IsOpen());
    // One share came with the level-up and a second with the ad. With 3 stars the balance grows by
    // 6 in all, and the flight below shows 6 too.
    EXPECT_EQ(Amount(CURRENCY_TYPE::STAR), stars + 2 * star);
    EXPECT_EQ(Amount(CURRENCY_TYPE::MONEY), money + 2 * cash);
    EXPECT_EQ(telemetry.placements, std::vector<std::string>{"LEVEL_UP"});
    EXPECT_TRUE(StarFlight()->IsClaiming());
    EXPECT_EQ(StarFlight()->TotalPrice(), 2 * star);
    EXPECT_TRUE(SystemManager::Sound()->BgmSource()->IsPlaying());

    // The plain claim only plays the flight.
    game.Step(60 * 5);
    // Opened by hand, past the level part, so the 3 stars and 500 money are shown without having
    // been credited to anyone.
    popup->Open(3, 500);
    const int64_t starsNow = Amount(CURRENCY_TYPE::STAR), moneyNow = Amount(CURRENCY_TYPE::MONEY);
    ASSERT_TRUE(Click("UIPopup_LevelUp/Panel/BtnClaim"));
    EXPECT_FALSE(popup->IsOpen());
    // The total is 3, not a leftover from the ad claim; the five seconds before this opening let
    // that flight finish.
    EXPECT_EQ(StarFlight()->TotalPrice(), 3);
    game.Step(60 * 5);
    EXPECT_EQ(Amount(CURRENCY_TYPE::STAR), starsNow); // the flight credits nothing by itself
    EXPECT_EQ(Amount(CURRENCY_TYPE::MONEY), moneyNow);
}

TEST_F(PopupsE2E, ALevelUpClosedByItsButtonOrTheBackKeyPlaysNoFlight) {
    auto* popup = UIHandler::GetPopup<UIPopup_LevelUp>();
    // The close button and the back key must end alike: popup closed, no flight, music back on.
    for (bool byBack : {false, true}) {
        SCOPED_TRACE(byBack);
        popup->Open(3, 500);
        game.Step();
        EXPECT_EQ(OpenPopups(), "UIPopup_LevelUp");
        if (byBack)
            Back();
        else
            ASSERT_TRUE(Click("UIPopup_LevelUp/Panel/BtnClose"));
        EXPECT_FALSE(popup->IsOpen());
        // This is the difference from the claim buttons, which do start the flight.
        EXPECT_FALSE(StarFlight()->IsClaiming());
        EXPECT_TRUE(SystemManager::Sound()->BgmSource()->IsPlaying());
    }
}

TEST_F(PopupsE2E, TheInterstitialNoticeHoldsTheBackKeyForTwoSecondsOfGameTime) {
    // Frames of 1/60 s real time until it closes, by time scale.
    struct Case {
        // Two seconds of game time are 120 frames at scale 1; at scale 2 each frame counts for
        // 1/30 s, so 60 are enough.
        float scale;
        int frames;
    } const cases[] = {{1, 120}, {2, 60}};
    auto* notice = UIHandler::GetPopup<UIPopup_Interstitial>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        engine::Time::SetTimeScale(c.scale);
        const int before = ads.interstitials;
        notice->Open();
        // This frame and the one in Back are the first two of the count, which the sums below
        // allow for.
        game.Step();
        Back(); // locked: nothing closes
        EXPECT_TRUE(notice->IsOpen());
        // Brings the count to two frames short of the end, 118 of 120 at scale 1. The next four
        // take it two past, so the closing is pinned to a narrow window.
        game.Step(c.frames - 4);
        EXPECT_TRUE(notice->IsOpen());
        EXPECT_EQ(ads.interstitials, before);
        game.Step(4);
        EXPECT_FALSE(notice->IsOpen());
        // The interstitial is shown once, when the notice closes, and not at its opening.
        EXPECT_EQ(ads.interstitials, before + 1);
        // The lock has to go with the notice, or no later popup could be closed by the back key.
        EXPECT_FALSE(SystemManager::UI()->IsBackButtonLocked());
    }
    // The back key works again.
    UIHandler::GetPopup<UIPopup_LevelUp>()->Open(1, 1);
    Back();
    EXPECT_EQ(OpenPopups(), "-");
}

// ---------------------------------------------------------------- trade receipt

std::vector<ItemRequirement> Orders(std::initializer_list<std::pair<ITEM_TYPE, int>> goods) {
    std::vector<ItemRequirement> orders;
    for (const auto& [type, n] : goods)
        orders.emplace_back(type, n);
    return orders;
}

TEST_F(PopupsE2E, AReceiptTypesItsLinesAndTotalsAndItsClaimsPay) {
    // Two goods, so two lines. They start half a second apart, then come the total, its doubling
    // and the claim buttons, and the frame steps below stop in between to catch each stage.
    const auto orders = Orders({{ITEM_TYPE::TOMATO, 4}, {ITEM_TYPE::MILK, 2}});
    const int tomatoes = orders[0].GetTotalPrice(), milk = orders[1].GetTotalPrice();
    // With prices of zero the totals below would all agree whatever the popup did.
    ASSERT_GT(tomatoes, 0);
    std::vector<int> paid;
    // Opened through the interface that the world side uses; the callback only notes what each
    // claim pays.
    Upward<ITradeReceipt>(World()).Open(orders, [&](int amount) { paid.push_back(amount); });
    auto* receipt = UIHandler::GetPopup<UIPopup_Receipt>();
    const std::string rows = std::string(kPopups) + "UIPopup_Receipt/Panel/Rows/";
    ASSERT_TRUE(receipt->IsOpen());
    // The lock is held from the opening until a claim, since closing the receipt by the back key
    // would lose the payment.
    EXPECT_TRUE(SystemManager::UI()->IsBackButtonLocked());
    game.Step(1);
    EXPECT_TRUE(Shown(rows + "Row0"));
    EXPECT_FALSE(Shown(rows + "Row1"));
    EXPECT_EQ(TextOf(rows + "Row0/Name"), "TOMATO");
    game.Step(30); // 0.5 s: line 2 starts, line 1 has counted up
    EXPECT_EQ(TextOf(rows + "Row0/Amount"), "x4");
    EXPECT_EQ(TextOf(rows + "Row0/Price"), "= $" + std::to_string(tomatoes));
    EXPECT_TRUE(Shown(rows + "Row1"));
    EXPECT_FALSE(Shown(rows + "Row2"));
    game.Step(60); // 1.5 s: the total
    EXPECT_EQ(TextOf(rows + "Row1/Amount"), "x2");
    EXPECT_EQ(TextOf(rows + "Row1/Price"), "= $" + std::to_string(milk));
    EXPECT_EQ(TextOf(std::string(kPopups) + "UIPopup_Receipt/Panel/Total"),
              "$" + std::to_string(tomatoes + milk));
    EXPECT_FALSE(Shown(std::string(kPopups) + "UIPopup_Receipt/Panel/X2"));
    game.Step(30); // 2 s: doubled under the badge
    EXPECT_EQ(TextOf(std::string(kPopups) + "UIPopup_Receipt/Panel/Total"),
              "$" + std::to_string(2 * (tomatoes + milk)));
    EXPECT_TRUE(Shown(std::string(kPopups) + "UIPopup_Receipt/Panel/X2"));
    // The doubled total is already shown, but the claims come half a second later; the back key is
    // tried both before and after they appear.
    EXPECT_FALSE(receipt->AreButtonsShown());
    Back();
    EXPECT_TRUE(receipt->IsOpen());
    game.Step(30); // 2.5 s: the claims
    ASSERT_TRUE(receipt->AreButtonsShown());
    Back();
    EXPECT_TRUE(receipt->IsOpen());

    // A skipped ad pays nothing and keeps the receipt; a watched one pays three times.
    ASSERT_TRUE(Click("UIPopup_Receipt/Panel/Buttons/BtnAdClaim"));
    ads.Skip();
    EXPECT_TRUE(receipt->IsOpen());
    EXPECT_TRUE(paid.empty());
    ASSERT_TRUE(Click("UIPopup_Receipt/Panel/Buttons/BtnAdClaim"));
    ads.Reward();
    // For a plain total of 100 the receipt shows 200 at the end; the plain claim pays that 200 and
    // the ad claim 300.
    EXPECT_EQ(paid, std::vector<int>{3 * (tomatoes + milk)});
    EXPECT_EQ(telemetry.placements, std::vector<std::string>{"JEEP"});
    EXPECT_FALSE(receipt->IsOpen());
    EXPECT_FALSE(SystemManager::UI()->IsBackButtonLocked());

    // The plain claim pays twice the total, once.
    Upward<ITradeReceipt>(World()).Open(orders, [&](int amount) { paid.push_back(amount); });
    // Two lines need 2.5 s, or 150 frames, so 180 leave some room.
    ASSERT_TRUE(game.RunUntil(60 * 3, [&] { return receipt->AreButtonsShown(); }));
    ASSERT_TRUE(Click("UIPopup_Receipt/Panel/Buttons/BtnClaim"));
    // The whole list is compared, so a second payment for either claim would show up as an extra
    // entry.
    EXPECT_EQ(paid, (std::vector<int>{3 * (tomatoes + milk), 2 * (tomatoes + milk)}));
    EXPECT_FALSE(receipt->IsOpen());
    // Another popup that the back key may close shows that the receipt's lock is really gone.
    UIHandler::GetPopup<UIPopup_LevelUp>()->Open(1, 1);
    Back();
    EXPECT_EQ(OpenPopups(), "-");
}

TEST_F(PopupsE2E, AReceiptShowsAsManyLinesAsItHasRowsAndCountsEveryGood) {
    auto* receipt = UIHandler::GetPopup<UIPopup_Receipt>();
    const int rows = static_cast<int>(receipt->Slots().size());
    // The goods counts below are chosen around this number; a layout with other rows would need
    // other cases.
    ASSERT_EQ(rows, 5);
    const ITEM_TYPE kinds[] = {ITEM_TYPE::TOMATO, ITEM_TYPE::CORN, ITEM_TYPE::WHEAT, ITEM_TYPE::MILK,
                               ITEM_TYPE::EGG,    ITEM_TYPE::WOOL, ITEM_TYPE::FLOUR};
    // No goods, fewer than the rows, exactly as many, and more than there are rows.
    for (int goods : {0, 2, 5, 7}) {
        SCOPED_TRACE(goods);
        std::vector<ItemRequirement> orders;
        int total = 0;
        for (int i = 0; i < goods; ++i) {
            // Each good gets its own amount, and the total is summed over all of them: with seven
            // goods only five lines are shown, but the last two still count.
            orders.emplace_back(kinds[i], i + 1);
            total += orders.back().GetTotalPrice();
        }
        receipt->Open(orders, [](int) {});
        // The buttons come 0.5 s after the doubled total: 0.5 (lines + 3) s.
        const int lines = std::min(goods, rows);
        // Seven goods show five lines, so the buttons are due after 0.5 * 8 = 4 s, or 240 frames:
        // still hidden at 238, shown at 241. Without goods the same sum gives 90.
        game.Step(30 * (lines + 3) - 2);
        EXPECT_FALSE(receipt->AreButtonsShown());
        game.Step(3);
        EXPECT_TRUE(receipt->AreButtonsShown());
        EXPECT_EQ(receipt->TotalPrice(), total);
        for (int i = 0; i < rows; ++i)
            EXPECT_EQ(receipt->Slots()[i]->GetObject()->ActiveSelf(), i < lines) << "row " << i;
        // Claims the receipt, so that the next case opens a fresh one.
        receipt->OnClickClaim();
    }
}

TEST_F(PopupsE2E, ReopeningAReceiptWhileItTypesStartsItOver) {
    auto* receipt = UIHandler::GetPopup<UIPopup_Receipt>();
    std::vector<int> first, second;
    // Three lines, against one in the second opening, so a line left over from the first is easy
    // to see.
    receipt->Open(Orders({{ITEM_TYPE::TOMATO, 1}, {ITEM_TYPE::CORN, 1}, {ITEM_TYPE::WHEAT, 1}}),
                  [&](int a) { first.push_back(a); });
    // 70 frames are past one second, so the third line has started when the receipt is opened
    // again.
    game.Step(70);
    const auto orders = Orders({{ITEM_TYPE::CORN, 3}});
    receipt->Open(orders, [&](int a) { second.push_back(a); });
    game.Step(1);
    // Checked right after the reopening and again at the end: if the first run were still typing,
    // it would switch this row back on in between.
    EXPECT_FALSE(receipt->Slots()[1]->GetObject()->ActiveSelf());
    ASSERT_TRUE(game.RunUntil(60 * 3, [&] { return receipt->AreButtonsShown(); }));
    EXPECT_FALSE(receipt->Slots()[1]->GetObject()->ActiveSelf());
    receipt->OnClickClaim();
    // The first receipt's callback is dropped unpaid; only the orders of the last opening are
    // claimed.
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<int>{2 * orders[0].GetTotalPrice()});
}

// ---------------------------------------------------------------- stage travel

// Counts the writes of a world save slot of the stage.
struct SlotProbe : ISave {
    // Lets the travel test see that the slots are written, and when. Loading does nothing, and the
    // saved text has no meaning.
    int writes = 0;
    void Load(const std::string&, ReadReport&) override {}
    std::string Save() override {
        ++writes;
        return "probe";
    }
};

TEST_F(PopupsE2E, TheExitsTravelScrollsWritesTheSlotsAndLoadsTheNextStageOnce) {
    SlotProbe probe;
    // The slot's name ends in the current stage's ID, so it belongs to the stage that is about to
    // be left.
    GameManager::RegisterSave("Probe_" + std::to_string(GameManager::CurrentStageID()), &probe);
    auto* popup = UIHandler::GetPopup<UIPopup_Stage>();
    // The farmer walks into the exit.
    auto* exit =
        GameManager::Building()->GetBuilding(10013)->GetObject()->GetComponentInChildren<ExitBehaviour>(true);
    ASSERT_NE(exit, nullptr);
    ASSERT_EQ(exit->NextStageID, 20000);
    // The trigger is called directly instead of walking the player there; everything after it runs
    // as in play.
    exit->OnPlayerEnter(GameManager::Player());
    ASSERT_TRUE(popup->IsPlaying());
    // The next stage is opened and made current as soon as the travel starts, well before its
    // scene is loaded.
    EXPECT_TRUE(UserDataManager::Stage()->GetStage(20000)->IsOpen);
    EXPECT_EQ(OpenPopups(), "UIPopup_Stage");
    EXPECT_EQ(GameManager::CurrentStageID(), 20000);
    auto* content =
        Find(std::string(kPopups) + "UIPopup_Stage/Strip/Content")->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
    game.Step(60); // the first second: the strip waits
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
    // A second request during the travel changes nothing.
    exit->OnPlayerEnter(GameManager::Player());
    // Asks for a different stage, so that a second request taken by mistake would show in the
    // current stage's ID.
    Upward<IPopupOpener>(World()).OpenStagePopup(30000);
    EXPECT_EQ(GameManager::CurrentStageID(), 20000);
    // Counted during the travel, so that only the write at its end falls into the comparison
    // below.
    const int writesBefore = probe.writes;
    // With the 60 frames before, this stops at 359 of the 360 the travel takes: the strip is
    // almost at -1400 and the old stage still whole.
    game.Step(60 * 5 - 1);
    EXPECT_LT(content->AnchoredPosition().y, -1300);
    EXPECT_NE(GameManager::Building()->GetBuilding(10002), nullptr); // not emptied yet
    ASSERT_TRUE(game.RunUntil(3, [&] { return !popup->IsPlaying(); }));
    // One stage further down the strip is 1400 units.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, -1400);
    // The slots were written before the registries were emptied.
    EXPECT_EQ(probe.writes, writesBefore + 1);
    // The emptied registry makes the order matter: a write after this point would find no slots
    // left to save.
    EXPECT_EQ(GameManager::Save()->Count(), 0u);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FALSE(popup->IsPlaying());
    // The popup is gone while the scene is still loading, so the travel ends with the request and
    // does not wait for the new stage.
    EXPECT_TRUE(SystemManager::Scene()->IsLoading());
    ASSERT_TRUE(game.RunUntilScene("Farm_20000"));
    ASSERT_TRUE(game.RunUntil(120, [] { return GameManager::Player() != nullptr; }));
    EXPECT_EQ(GameManager::CurrentStageID(), 20000);
}

TEST_F(PopupsE2E, ATravelWhoseLoadIsRefusedLeavesThePlayerWhereTheyWere) {
    auto* popup = UIHandler::GetPopup<UIPopup_Stage>();
    Upward<IPopupOpener>(World()).OpenStagePopup(20000);
    // Stops two frames before the six seconds are over, so the other load is under way when the
    // travel asks for its own.
    game.Step(60 * 6 - 2);
    // Another load takes the scene handler just before the travel ends.
    SystemManager::Scene()->LoadSceneAsync("Farm_10000");
    ASSERT_TRUE(game.RunUntil(4, [&] { return !popup->IsPlaying(); }));
    EXPECT_FALSE(popup->IsOpen());
    // The travel had already made 20000 the current stage, so the refusal has to put back the ID
    // and the selection.
    EXPECT_EQ(GameManager::CurrentStageID(), 10000);
    EXPECT_TRUE(UserDataManager::Stage()->GetStage(10000)->IsSelected);
    // Buildings and save slots are emptied only when the load is accepted; otherwise the player
    // would stand in a stage whose registries are gone.
    EXPECT_NE(GameManager::Building()->GetBuilding(10002), nullptr);
    EXPECT_GT(GameManager::Save()->Count(), 0u);
    EXPECT_TRUE(engine::Log::Contains("could not be loaded", engine::LogLevel::Error));
}

TEST(StageTravelE2E, TheStripMovesOneStageFromTheStageBeingLeft) {
    // The stage selected before the travel, and the strip's start and end.
    struct Case {
        // No stage has the ID 0, so that case leaves every stage unselected.
        int selected; // 0: none
        // The first stage sits at 0, the second at -1400, the third at -2800. With none selected
        // the strip starts one step before the first, at 1400, and ends on it.
        float from, to;
    } const cases[] = {{10000, 0, -1400}, {20000, -1400, -2800}, {0, 1400, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // A travel leaves its stage for good, so each case boots its own game; that is why this
        // test does not use the fixture.
        HeadlessGame game;
        ASSERT_TRUE(game.BootToFirstStage());
        for (StageData& s : UserDataManager::Stage()->Stages)
            s.SetSelected(s.ID == c.selected);
        auto* popup = UIHandler::GetPopup<UIPopup_Stage>();
        // The target is always 30000, yet from 10000 the strip stops at -1400: it moves one step
        // from the stage being left, not all the way to the target.
        popup->Open(30000);
        engine::Object* strip =
            SystemManager::UI()->GetObject()->FindChild("Popups/UIPopup_Stage/Strip/Content");
        auto* content = strip->GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(content->AnchoredPosition().y, c.from);
        // The travel takes 360 frames whatever the strip's start; this stops one short, and the
        // next line allows three more.
        game.Step(60 * 6 - 1);
        ASSERT_TRUE(game.RunUntil(3, [&] { return !popup->IsPlaying(); }));
        EXPECT_FLOAT_EQ(content->AnchoredPosition().y, c.to);
        ASSERT_TRUE(game.RunUntilScene("Farm_30000"));
    }
}

// ---------------------------------------------------------------- shop

TEST_F(PopupsE2E, TheShopShowsItsPacksAndHidesSoldOutOneTimePacks) {
    auto* bar = Find("UIMain/Bottom/BottomBar")->GetComponent<UIScene_Bottom_Button>();
    // Calls the bar's handler as its button would, so the way from the bottom bar to the shop is
    // covered too.
    bar->OnClickShop();
    auto* shop = UIHandler::GetPopup<UIPopup_Shop>();
    ASSERT_TRUE(shop->IsOpen());
    const std::string slots = std::string(kPopups) + "UIPopup_Shop/Panel/Slots/";
    // No building open yet: a cash pack gives nothing.
    EXPECT_EQ(GameManager::GetGoldValue(), 0);
    // A cash pack's amount is a multiple of the gold value, so it is 0 here, while the one-time
    // pack in slot 0 shows a fixed 1.
    EXPECT_EQ(TextOf(slots + "Slot3/Amount"), "0");
    EXPECT_EQ(TextOf(slots + "Slot0/Amount"), "1");
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(Shown(slots + "Slot" + std::to_string(i))) << i;
    ASSERT_TRUE(Click("UIPopup_Shop/Panel/BtnClose"));
    EXPECT_FALSE(shop->IsOpen());

    // A bought one-time pack is gone at the next opening; a repeatable one stays.
    UserShop* packs = UserDataManager::Shop();
    // Marks both packs as bought in the user data. The shop is closed and picks it up at its next
    // opening.
    packs->GetShopItem("farmstand.no_ads")->OnPurchase();
    packs->GetShopItem("farmstand.cash_small")->OnPurchase();
    GameManager::Building()->GetBuilding(10002)->Build();
    ASSERT_TRUE(game.RunUntil(60 * 20, [] {
        return UserDataManager::Building()->GetBuildingData(10002)->IsOpen && !GameManager::Input()->IsLocked;
    }));
    // With an open building the gold value is above zero, and the cash packs' amounts can be
    // checked against it.
    const int gold = GameManager::GetGoldValue();
    ASSERT_GT(gold, 0);
    bar->OnClickShop();
    EXPECT_FALSE(Shown(slots + "Slot0"));
    EXPECT_TRUE(Shown(slots + "Slot3"));
    // For a gold value of 5 the two packs would show 100 and 600.
    EXPECT_EQ(TextOf(slots + "Slot3/Amount"), std::to_string(gold * 20));
    EXPECT_EQ(TextOf(slots + "Slot4/Amount"), std::to_string(gold * 120));
    Click("UIPopup_Shop/Panel/Slots/Slot3"); // the purchase grants nothing
    Back();
    EXPECT_EQ(OpenPopups(), "-");
}

TEST_F(PopupsE2E, AShopSlotFindsItsRowInAnyCaseAndHidesWithoutOne) {
    auto* shop = UIHandler::GetPopup<UIPopup_Shop>();
    // The slot is given another product by hand, so the lookup is tested without touching the
    // data.
    UIPopup_Shop_Slot* slot = shop->Slots()[5].Get();
    slot->ProductID = "FARMSTAND.Speed_30";
    shop->Open();
    EXPECT_TRUE(slot->GetObject()->ActiveSelf());
    ASSERT_NE(slot->Item(), nullptr);
    // The row keeps its own spelling; only the comparison ignores the case.
    EXPECT_EQ(slot->Item()->Spec->packageID, "farmstand.speed_30");

    slot->ProductID = "farmstand.gone";
    engine::Log::ClearCaptured();
    // Filled twice on purpose: the missing row hides the slot both times but is reported only
    // once, as counted below.
    shop->InitializeSlot();
    shop->InitializeSlot();
    EXPECT_FALSE(slot->GetObject()->ActiveSelf());
    EXPECT_EQ(slot->Item(), nullptr);
    int reports = 0;
    for (const auto& entry : engine::Log::Captured())
        if (entry.level >= engine::LogLevel::Error && entry.text.find("farmstand.gone") != std::string::npos)
            ++reports;
    EXPECT_EQ(reports, 1);
    slot->OnClick(); // nothing to buy, nothing breaks
}

// ---------------------------------------------------------------- upgrades

TEST_F(PopupsE2E, TheUpgradePopupListsTheStagesUpgradesAndBuysForMoney) {
    // The farmer stands on the office's pad until its gauge is full.
    auto* office = static_cast<UpgradeBuilding*>(GameManager::Building()->GetBuilding(10001));
    // Standing on the pad fills the gauge, and the full gauge opens the popup with the stage's own
    // group.
    office->GetUpgradeArea()->OnPlayerEnter(GameManager::Player());
    auto* popup = UIHandler::GetPopup<UIPopup_Upgrade>();
    ASSERT_TRUE(game.RunUntil(120, [&] { return popup->IsOpen(); }));
    EXPECT_EQ(popup->GroupID(), 10000);
    // Takes the player off the pad, so the rest of the test works on the popup alone.
    office->GetUpgradeArea()->OnPlayerExit(GameManager::Player());
    const auto& group = UserDataManager::Upgrade()->GetUpgradeGroup(10000);
    ASSERT_EQ(group.size(), popup->Slots().size());
    for (size_t i = 0; i < group.size(); ++i) {
        UIPopup_Upgrade_Slot* slot = popup->Slots()[i].Get();
        // Slot and upgrade share an index, hidden slots included, so the paths by slot number
        // below stay valid.
        EXPECT_EQ(slot->GetUpgrade(), group[i]);
        const PARAMETER_TYPE p = group[i]->Spec->parameterType;
        const bool workerLevel = p == PARAMETER_TYPE::EMPLOYEE_LEVEL_0 ||
                                 p == PARAMETER_TYPE::EMPLOYEE_LEVEL_1 ||
                                 p == PARAMETER_TYPE::EMPLOYEE_LEVEL_2;
        // Nobody is hired yet: the worker level upgrades are not listed.
        EXPECT_EQ(slot->GetObject()->ActiveSelf(), !workerLevel) << i;
    }
    const std::string first = std::string(kPopups) + "UIPopup_Upgrade/Panel/Slots/Slot0/";
    EXPECT_EQ(TextOf(first + "Name"), "Carry Capacity");
    EXPECT_EQ(TextOf(first + "Desc"), "Carry 0 more goods"); // not bought yet

    // Too little money: the cost button stays and refuses.
    Upgrade* strength = group[0];
    // One short of the cost, the tightest case that must be refused.
    SetAmount(CURRENCY_TYPE::MONEY, strength->GetCost() - 1);
    popup->Refresh();
    EXPECT_TRUE(Shown(first + "BtnCost"));
    Click("UIPopup_Upgrade/Panel/Slots/Slot0/BtnCost");
    // Calls the slot's handler as well as pressing the button, so the refusal has to hold in the
    // handler and not only in the button's state.
    popup->Slots()[0]->OnClickUpgrade();
    EXPECT_EQ(strength->Level, 0);
    EXPECT_EQ(Amount(CURRENCY_TYPE::MONEY), strength->GetCost() - 1);
    // Enough: the press buys the level and the money goes.
    const int cost = strength->GetCost();
    // The 7 left over afterwards show that exactly the cost was taken.
    SetAmount(CURRENCY_TYPE::MONEY, cost + 7);
    popup->Refresh();
    ASSERT_TRUE(Click("UIPopup_Upgrade/Panel/Slots/Slot0/BtnCost"));
    EXPECT_EQ(strength->Level, 1);
    EXPECT_EQ(Amount(CURRENCY_TYPE::MONEY), 7);
    EXPECT_EQ(TextOf(first + "Desc"), "Carry " + std::to_string(strength->SpecLevel->value) + " more goods");
    // One of five levels.
    EXPECT_FLOAT_EQ(Find(first + "Level")->GetComponent<engine::Slider>()->Value(), 0.2f);
    ASSERT_TRUE(Click("UIPopup_Upgrade/Panel/BtnClose"));
    EXPECT_EQ(OpenPopups(), "-");

    // A hired worker's level upgrade is listed.
    GameManager::Building()->GetBuilding(10010)->Build();
    ASSERT_TRUE(game.RunUntil(60 * 20, [] {
        return UserDataManager::Building()->GetBuildingData(10010)->IsOpen && !GameManager::Input()->IsLocked;
    }));
    // Gives the level-up popup time to come, so that it is closed here and does not land on top of
    // the upgrades later.
    game.Step(90);
    SystemManager::UI()->CloseAllStack(); // the building's level-up
    Upward<IPopupOpener>(World()).OpenUpgradePopup(GameManager::CurrentStageID());
    int listedWorkerLevels = 0;
    // Counts by a range of parameter types, which relies on the three worker levels standing next
    // to each other in the enumeration.
    for (const auto& slot : popup->Slots())
        if (slot->GetObject()->ActiveSelf() &&
            slot->GetUpgrade()->Spec->parameterType >= PARAMETER_TYPE::EMPLOYEE_LEVEL_0 &&
            slot->GetUpgrade()->Spec->parameterType <= PARAMETER_TYPE::EMPLOYEE_LEVEL_2)
            ++listedWorkerLevels;
    // One worker is hired, so one of the three level upgrades is listed.
    EXPECT_EQ(listedWorkerLevels, 1);
    Back();
    EXPECT_EQ(OpenPopups(), "-");
}

TEST_F(PopupsE2E, AnUpgradeSlotOffersTheAdFromLevelTwoWhileMoneyIsShort) {
    auto* popup = UIHandler::GetPopup<UIPopup_Upgrade>();
    popup->Open(10000);
    UIPopup_Upgrade_Slot* slot = popup->Slots()[1].Get(); // player speed
    Upgrade& speed = *slot->GetUpgrade();
    const std::string path = std::string(kPopups) + "UIPopup_Upgrade/Panel/Slots/Slot1/";
    // Joins the names of all the buttons that are visible, so two at once give a text such as
    // "costad" and fail the comparison.
    auto buttons = [&] {
        return std::string(Shown(path + "BtnCost") ? "cost" : "") + (Shown(path + "BtnAD") ? "ad" : "") +
               (Shown(path + "Max") ? "max" : "");
    };
    // Level, money short or not, and the one button shown.
    struct Case {
        // The ad is offered from level 2 on, if money is short and the ad was not just used; at
        // level 5 there is nothing more to buy.
        int level;
        bool adDisabled;
        bool rich;
        const char* shown;
    } const cases[] = {{1, false, false, "cost"},
                       {2, false, false, "ad"},
                       {2, false, true, "cost"},
                       {3, true, false, "cost"},
                       {5, false, false, "max"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The state is written directly instead of bought. UpdateSpec has to follow a change of
        // level so that the cost and values match it, and Refresh then redraws the slot.
        speed.Level = c.level;
        speed.IsOpen = true;
        speed.IsAdDisable = c.adDisabled;
        speed.UpdateSpec();
        SetAmount(CURRENCY_TYPE::MONEY, c.rich ? 100000 : 0);
        popup->Refresh();
        EXPECT_EQ(buttons(), c.shown);
        EXPECT_FLOAT_EQ(Find(path + "Level")->GetComponent<engine::Slider>()->Value(), c.level / 5.0f);
    }
    // The ad upgrade at level 2: free, placed by stat and level, then the cost button again.
    speed.Level = 2;
    // The table's last row left the upgrade at level 5, so level, flag and specification are all
    // set again for the ad.
    speed.IsAdDisable = false;
    speed.UpdateSpec();
    SetAmount(CURRENCY_TYPE::MONEY, 0);
    popup->Refresh();
    ASSERT_TRUE(Click("UIPopup_Upgrade/Panel/Slots/Slot1/BtnAD"));
    ads.Reward();
    EXPECT_EQ(speed.Level, 3);
    // Set by the ad upgrade, it makes the slot show the cost button even without money, as in the
    // table's level 3 row.
    EXPECT_TRUE(speed.IsAdDisable);
    // The placement names the level the upgrade had before the ad, 2, not the 3 it reached.
    EXPECT_EQ(telemetry.placements, std::vector<std::string>{"UPGRADE_PLAYER_SPEED_RATE_2"});
    EXPECT_EQ(buttons(), "cost");
    EXPECT_EQ(Amount(CURRENCY_TYPE::MONEY), 0);
}

// ---------------------------------------------------------------- star tree

TEST_F(PopupsE2E, TheTreeFocusesTheNextNodeBuysItWithStarsAndEndsAllBought) {
    Find("UIMain/Bottom/TreeButton")->GetComponent<UIScene_Button_Tree>()->OnClickUpgrade();
    auto* tree = UIHandler::GetPopup<UIPopup_Tree>();
    ASSERT_TRUE(tree->IsOpen());
    const auto& rows = SpecTree::GetList();
    const int count = static_cast<int>(rows.size());
    engine::RecyclingListView* list = tree->Scroller()->ListView();
    ASSERT_EQ(list->NumberOfCells(), count);
    const std::string panel = std::string(kPopups) + "UIPopup_Tree/Panel/Detail/";
    // The list is filled in reverse so that node 1 lies at the bottom: of 10 rows, position 0 is
    // data index 9. A cell scrolled out of view is null, so callers check it first.
    auto cell = [&](int position) -> engine::Object* { return list->ActiveCell(count - 1 - position); };
    auto shown = [](engine::Object* o, const char* child) { return o->FindChild(child)->ActiveSelf(); };

    // A fresh game: node 1 is focused at the bottom of the list, nothing is bought.
    EXPECT_EQ(tree->Panel()->Spec(), rows[0]);
    EXPECT_TRUE(Shown(panel + "BtnUpgrade"));
    EXPECT_FALSE(Shown(panel + "Lock"));
    ASSERT_NE(cell(0), nullptr);
    EXPECT_EQ(cell(0)->FindChild("Level")->GetComponent<engine::Text>()->GetText(), "1");
    EXPECT_TRUE(shown(cell(0), "Focus"));
    for (int i : list->ActiveDataIndices())
        EXPECT_FALSE(shown(list->ActiveCell(i), "Active")) << i;

    // Short of stars the button refuses; with them the node is bought and
    // the panel moves on.
    SetAmount(CURRENCY_TYPE::STAR, rows[0]->cost - 1);
    tree->Panel()->OnClickUpgrade();
    // The tree level is the index of the last bought row: -1 for none, 0 after the first purchase.
    EXPECT_EQ(UserDataManager::Tree()->TreeLevel, -1);
    SetAmount(CURRENCY_TYPE::STAR, rows[0]->cost);
    tree->Panel()->Refresh();
    ASSERT_TRUE(Click("UIPopup_Tree/Panel/Detail/BtnUpgrade"));
    EXPECT_EQ(UserDataManager::Tree()->TreeLevel, 0);
    // The balance was set to the exact cost, so nothing may be left.
    EXPECT_EQ(Amount(CURRENCY_TYPE::STAR), 0);
    EXPECT_EQ(tree->Panel()->Spec(), rows[1]);
    ASSERT_NE(cell(1), nullptr);
    EXPECT_TRUE(shown(cell(1), "Focus"));
    ASSERT_NE(cell(0), nullptr);
    EXPECT_TRUE(shown(cell(0), "Active"));
    EXPECT_FALSE(shown(cell(0), "Focus"));

    // Every node bought: the last is shown locked, every cell bought, none focused.
    SetAmount(CURRENCY_TYPE::STAR, 1000);
    // Each purchase moves the panel to the next row, so the same call buys a new node every time.
    for (int i = 1; i < count; ++i)
        tree->Panel()->OnClickUpgrade();
    EXPECT_EQ(UserDataManager::Tree()->TreeLevel, count - 1);
    // There is no further row to move to, so the panel stays on the last one and shows the lock in
    // place of the button.
    EXPECT_EQ(tree->Panel()->Spec(), rows[count - 1]);
    EXPECT_TRUE(Shown(panel + "Lock"));
    EXPECT_FALSE(Shown(panel + "BtnUpgrade"));
    // Without visible cells the loop below would pass without checking anything.
    ASSERT_FALSE(list->ActiveDataIndices().empty());
    for (int i : list->ActiveDataIndices()) {
        EXPECT_TRUE(shown(list->ActiveCell(i), "Active")) << i;
        EXPECT_FALSE(shown(list->ActiveCell(i), "Focus")) << i;
    }
    Back();
    EXPECT_EQ(OpenPopups(), "-");
    // Reopened, it keeps its list and jumps to the node again.
    tree->Open();
    // The reversed list must not grow when the popup is opened again; filling it a second time
    // would double its size.
    EXPECT_EQ(tree->ReverseSpec().size(), rows.size());
    // Index 0 is the top of the list, the last node, so the list has scrolled to where the panel
    // stands.
    EXPECT_NE(list->ActiveCell(0), nullptr);
    ASSERT_TRUE(Click("UIPopup_Tree/Panel/BtnClose"));
    EXPECT_EQ(OpenPopups(), "-");
}

TEST_F(PopupsE2E, TheRecyclingListCountsRowsOfCells) {
    auto* tree = UIHandler::GetPopup<UIPopup_Tree>();
    tree->Open();
    auto* scroller = tree->Scroller();
    engine::RecyclingListView& view = *scroller->ListView();
    std::vector<std::vector<const SpecTree*>> lists; // outlive the view's use of them
    // The scroller is given a pointer to the newest list. Room for eight keeps these in place
    // while the five cases are added; growing would move them and leave the pointer dangling.
    lists.reserve(8);
    // Items, cells per row, rows.
    struct Case {
        // The rows are the items divided by the cells per row, rounded up: 10 items in rows of 3
        // need 4, and no items need none.
        int items, perRow, rows;
    } const cases[] = {{10, 3, 4}, {9, 3, 3}, {1, 3, 1}, {0, 3, 0}, {24, 1, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        // Only the number of items matters here, so every entry points to the same row.
        lists.emplace_back(static_cast<size_t>(c.items), SpecTree::GetList()[0]);
        scroller->SetCellCountInRows(c.perRow);
        scroller->Initialize(&lists.back(), false);
        EXPECT_EQ(scroller->GetNumberOfCells(view), c.rows);
    }
    scroller->SetCellCountInRows(1);
    engine::Log::ClearCaptured();
    // A null list is reported in the log.
    scroller->Initialize(nullptr, false);
    EXPECT_TRUE(engine::Log::Contains("data list is missing", engine::LogLevel::Error));
    // The popup outlives this test's body, so it gets its own data back before the local lists are
    // gone.
    scroller->Initialize(&tree->ReverseSpec(), false);
}

TEST(UIDelegateTest, AHandlerIsRegisteredOncePerOwnerAndCalledInOrder) {
    UIDelegate<int> relay;
    std::vector<std::string> calls;
    // Only the addresses are used, as the owners' keys; the values play no part.
    int a = 0, b = 0;
    relay.AddSelectEvent(&a, [&](const int& v) { calls.push_back("a" + std::to_string(v)); });
    relay.AddSelectEvent(&b, [&](const int& v) { calls.push_back("b" + std::to_string(v)); });
    relay.AddSelectEvent(&a, [&](const int& v) { calls.push_back("a" + std::to_string(v)); });
    EXPECT_EQ(relay.HandlerCount(), 2u);
    relay.Select(7);
    EXPECT_EQ(relay.Selected, 7);
    // The second registration for the same owner replaced its first and moved it to the end, so b
    // is called before a, and a only once.
    EXPECT_EQ(calls, (std::vector<std::string>{"b7", "a7"}));
    // Removal goes by owner, and the handlers of other owners stay registered.
    relay.RemoveSelectEvent(&b);
    relay.Select(8);
    EXPECT_EQ(calls.back(), "a8");
    EXPECT_EQ(relay.HandlerCount(), 1u);
}

} // namespace
