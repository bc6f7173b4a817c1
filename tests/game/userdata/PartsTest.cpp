// The saved parts' operations: currencies, buildings, upgrades and the tree,
// the parameter table, the guide, level and experience, buffs, stages and shop.
#include "UserDataFixture.hpp"

#include <limits>

#include "game/userdata/ParamExtenstion.hpp"
#include "game/userdata/UserDataDocument.hpp"

using namespace game;
using namespace userdata_test;

namespace {

// Gives each test a newly created game and an empty event list. The tests compare exact event
// counts, and call events.clear() again after set-up steps of their own so that only the action
// under test is counted.
class PartsTest : public UserDataFixture {
protected:
    void SetUp() override {
        UserDataFixture::SetUp();
        data = NewGame();
        events.clear();
    }
    // Owns the whole container. The tests take references into its parts, and those are valid only
    // until data is reset or replaced.
    std::unique_ptr<UserDataContainer> data;
};

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

} // namespace

// Payment is all or nothing, while additions are taken as they are and held only at the two ends
// of int32_t. Events are counted beside the amounts because a refused payment must raise none and
// an accepted change exactly one.
TEST_F(PartsTest, CurrenciesPayOnlyWhatIsOwnedAndSaturate) {
    auto& money = data->Currency;
    EXPECT_EQ(money.GetAmount(CURRENCY_TYPE::MONEY), 200);
    EXPECT_EQ(money.GetAmount(CURRENCY_TYPE::MONEY2), 200);
    EXPECT_EQ(money.GetAmount(CURRENCY_TYPE::MONEY3), 200);
    EXPECT_EQ(money.GetAmount(CURRENCY_TYPE::STAR), 0);

    // The boundary is tested from both sides: 201 is one more than the 200 owned and is refused,
    // while exactly 200 is accepted and leaves 0.
    EXPECT_FALSE(money.TryConsume(CURRENCY_TYPE::MONEY, 201));
    EXPECT_EQ(Count(EVENT_TYPE::CURRENCY), 0);
    EXPECT_TRUE(money.TryConsume(CURRENCY_TYPE::MONEY, 200));
    EXPECT_EQ(money.GetAmount(CURRENCY_TYPE::MONEY), 0);
    EXPECT_EQ(Count(EVENT_TYPE::CURRENCY), 1);
    money.Add(CURRENCY_TYPE::MONEY, -30); // an addition is not clamped at 0
    EXPECT_EQ(money.GetAmount(CURRENCY_TYPE::MONEY), -30);
    EXPECT_EQ(Count(EVENT_TYPE::CURRENCY), 2);

    // The amount is 32 bits wide but the addition is 64, so kMax + kMax has to be limited after a
    // wide sum. kMax - 5 plus 6 would land one above the range and stays at kMax; kMin + 1 minus 2
    // would land one below and stays at kMin.
    struct Case {
        int32_t start;
        int64_t add;
        int32_t expected;
    };
    const Case cases[] = {
        {kMax - 5, 5, kMax}, {kMax - 5, 6, kMax}, {kMax, kMax, kMax}, {kMin + 1, -2, kMin}, {100, -50, 50}};
    for (const auto& c : cases) {
        // The start value is written straight to the record, so no case depends on the result of
        // the one before it.
        money.GetCurrency(CURRENCY_TYPE::STAR)->SetAmount(c.start);
        money.Add(CURRENCY_TYPE::STAR, c.add);
        EXPECT_EQ(money.GetAmount(CURRENCY_TYPE::STAR), c.expected) << c.start << " + " << c.add;
    }
    Currency record;
    record.Amount = 5;
    record.Consume(9); // a record never goes below 0 on a payment
    EXPECT_EQ(record.Amount, 0);
}

// Each change of MONEY is booked under one cause, with the amount that really reached the wallet
// and not the amount asked for. The wallet runs 200, 500, 540, 547, then 47 after the payment,
// which is why the second payment of 500 is refused.
TEST_F(PartsTest, MoneyChangesAreBookedByTheirCause) {
    auto& money = data->Currency;
    money.Add(CURRENCY_TYPE::MONEY, 300, MoneyFlow::Claim);
    money.Add(CURRENCY_TYPE::MONEY, 40, MoneyFlow::Sale);
    money.Add(CURRENCY_TYPE::MONEY, 7, MoneyFlow::Reward);
    EXPECT_TRUE(money.TryConsume(CURRENCY_TYPE::MONEY, 500));
    EXPECT_FALSE(money.TryConsume(CURRENCY_TYPE::MONEY, 500)); // refused: nothing booked
    money.Add(CURRENCY_TYPE::STAR, 9, MoneyFlow::Reward);      // not money: not booked
    // Setting an amount books the difference from the old one, here kMax - 1 - 47. It also leaves
    // room for just 1 more, so of the next claim of 10 only 1 is booked and Claim ends at 300 + 1.
    money.SetAmount(CURRENCY_TYPE::MONEY, kMax - 1, MoneyFlow::StageStart);
    money.Add(CURRENCY_TYPE::MONEY, 10, MoneyFlow::Claim); // only what fits under the limit
    money.Add(CURRENCY_TYPE::MONEY, -1);                   // no cause named
    // Money laid on a stack has its own total and is not part of the wallet. If WalletTotal()
    // included these 25, the closing sum would be off by 25.
    money.LayOnStack(25);

    const MoneyLedger& ledger = money.Ledger();
    EXPECT_EQ(ledger.Of(MoneyFlow::Claim), 301);
    EXPECT_EQ(ledger.Of(MoneyFlow::Sale), 40);
    EXPECT_EQ(ledger.Of(MoneyFlow::Reward), 7);
    // TryConsume is given no cause by the caller; it books under Payment, as a negative amount.
    EXPECT_EQ(ledger.Of(MoneyFlow::Payment), -500);
    EXPECT_EQ(ledger.Of(MoneyFlow::StageStart), static_cast<int64_t>(kMax - 1) - 47);
    EXPECT_EQ(ledger.Of(MoneyFlow::Other), -1);
    EXPECT_EQ(ledger.laidOnStacks, 25);
    // The booked changes add up to the wallet's.
    EXPECT_EQ(200 + ledger.WalletTotal(), money.GetAmount(CURRENCY_TYPE::MONEY));
}

// A closed building opens at level 0 with its first build, so three level rows take three builds
// and end at level 2. GetCost and GetCondition describe the next build, not the level already
// reached.
TEST_F(PartsTest, BuildingsOpenRiseAndStopAtTheirLastLevel) {
    std::vector<std::tuple<QUEST_TYPE, int, int>> reports;
    onGuideProgress = [&](QUEST_TYPE t, int flag, int amount) { reports.emplace_back(t, flag, amount); };
    BuildingData& stall = *data->Building.GetBuildingData(10001);
    struct Step {
        int cost;
        CONDITION_TYPE condition;
        int level;
    };
    // Each row gives the cost and condition seen before a build, then the level after it. The
    // third build costs 30 and leads to level 2.
    const Step steps[] = {
        {10, CONDITION_TYPE::None, 0}, {20, CONDITION_TYPE::Guide, 1}, {30, CONDITION_TYPE::Building, 2}};
    for (const auto& s : steps) {
        EXPECT_EQ(stall.GetCost(), std::make_pair(CURRENCY_TYPE::MONEY, s.cost));
        EXPECT_EQ(stall.GetCondition().first, s.condition);
        // The amount is filled in so that the check below can show the build resetting it.
        // TryBuild does not depend on it: the guide test builds the same stall without placing
        // anything.
        stall.PlacedAmount = s.cost;
        ASSERT_TRUE(data->Building.TryBuild(10001));
        EXPECT_TRUE(stall.IsOpen);
        EXPECT_EQ(stall.Level, s.level);
        EXPECT_EQ(stall.PlacedAmount, 0);
    }
    EXPECT_TRUE(stall.IsMaxLevel());
    // With no next level there is no cost or condition to return, so both getters give a zero pair
    // that callers must be ready for.
    EXPECT_EQ(stall.GetCost(), std::make_pair(static_cast<CURRENCY_TYPE>(0), 0));
    EXPECT_EQ(stall.GetCondition(), std::make_pair(CONDITION_TYPE::None, 0));
    // The whole saved document is compared as text, so a refused build that altered any stored
    // field would show up. The refusals cover a building at its last level and two IDs that have
    // no building.
    const std::string before = UserDataDocument::Write(*data);
    EXPECT_FALSE(data->Building.TryBuild(10001));
    EXPECT_FALSE(data->Building.TryBuild(-1));
    EXPECT_FALSE(data->Building.TryBuild(55555));
    EXPECT_EQ(UserDataDocument::Write(*data), before);

    using R = std::tuple<QUEST_TYPE, int, int>;
    // The reported amount is the level plus one, not a step of 1: levels 0, 1 and 2 are reported
    // as 1, 2 and 3.
    EXPECT_EQ(reports, (std::vector<R>{{QUEST_TYPE::BUILD, 10001, 1},
                                       {QUEST_TYPE::BUILD, 10001, 2},
                                       {QUEST_TYPE::BUILD, 10001, 3}}));
    // Each build also grants experience. The sum of 18 stays below the 100 that the first level
    // costs, so nothing is carried into Level and Exp can be compared directly.
    EXPECT_EQ(data->Level.Exp, 5 + 6 + 7);

    // A building with a single level row is at its last level once open.
    ASSERT_TRUE(data->Building.TryBuild(10004));
    EXPECT_TRUE(data->Building.GetBuildingData(10004)->IsMaxLevel());

    // An icon is either a named sprite or an item given by its ID; the field that does not apply
    // stays 0 or empty.
    const std::pair<int, BuildingIcon> icons[] = {
        {10001, {BuildingIcon::Source::Sprite, 0, "icon_guide_sell"}},
        {10002, {BuildingIcon::Source::Item, 7, ""}},
        {10003, {BuildingIcon::Source::Sprite, 0, "icon_worker4"}},
    };
    for (const auto& [id, icon] : icons)
        EXPECT_EQ(data->Building.GetBuildingData(id)->GetBuildingIcon(), icon) << id;
}

TEST_F(PartsTest, UpgradesCountForTheCurrentStageOnly) {
    auto& up = data->Upgrade;
    const auto& params = data->ParamContainer;
    EXPECT_EQ(params[PARAMETER_TYPE::PLAYER_SPEED], 400);
    EXPECT_EQ(params[PARAMETER_TYPE::PLAYER_STRENGTH], 0); // no row
    // The table has one entry for every PARAMETER_TYPE, so a parameter without a row can still be
    // read and gives 0.
    EXPECT_EQ(params.Count(), engine::EnumEntries<PARAMETER_TYPE>().size());

    data->Currency.Add(CURRENCY_TYPE::MONEY, 1000);
    events.clear();
    ASSERT_TRUE(up.TryUpgrade(*up.GetUpgrade(1), false)); // pays 100
    ASSERT_TRUE(up.TryUpgrade(*up.GetUpgrade(2), false)); // pays 50
    ASSERT_TRUE(up.TryUpgrade(*up.GetUpgrade(3), false)); // another stage's group
    // The three upgrades cost 100, 50 and 1. The third is paid for and reported like the others,
    // yet adds nothing to the parameters until its own stage is current, where PLAYER_STRENGTH
    // becomes 7.
    EXPECT_EQ(data->Currency.GetAmount(CURRENCY_TYPE::MONEY), 1200 - 151);
    EXPECT_EQ(params[PARAMETER_TYPE::PLAYER_SPEED], 400 + 10 + 5);
    EXPECT_EQ(params[PARAMETER_TYPE::PLAYER_STRENGTH], 0);
    EXPECT_EQ(Count(EVENT_TYPE::UPGRADE), 3);

    data->Stage.SelectStage(20000);
    data->CalculateAll(); // the player is set up in the new stage
    EXPECT_EQ(params[PARAMETER_TYPE::PLAYER_SPEED], 400);
    EXPECT_EQ(params[PARAMETER_TYPE::PLAYER_STRENGTH], 7);
    data->Stage.SelectStage(10000);
    data->CalculateAll();

    // A free level marks the record; the next paid one clears the mark.
    Upgrade& speed = *up.GetUpgrade(1);
    ASSERT_TRUE(up.TryUpgrade(speed, true));
    EXPECT_TRUE(speed.IsAdDisable);
    // A level's bonus replaces the one before it: upgrade 1 now gives 20 instead of 10, so the sum
    // is 425 and not 435.
    EXPECT_EQ(params[PARAMETER_TYPE::PLAYER_SPEED], 400 + 20 + 5);
    EXPECT_TRUE(speed.IsMaxLevel());

    // At the last level nothing is bought, paid, reported or notified.
    int reports = 0;
    onGuideProgress = [&](QUEST_TYPE, int, int) { ++reports; };
    events.clear();
    const std::string before = UserDataDocument::Write(*data);
    EXPECT_FALSE(up.TryUpgrade(speed, false));
    EXPECT_FALSE(up.TryUpgrade(speed, true));
    EXPECT_EQ(UserDataDocument::Write(*data), before);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(reports, 0);

    // Unaffordable: refused, nothing changes.
    data->Currency.GetCurrency(CURRENCY_TYPE::MONEY)->SetAmount(0);
    Upgrade& strength = *up.GetUpgrade(2);
    // The record is put back to unbought by hand, so UpdateSpec has to follow to bring its spec in
    // line with level 0. Without the reset, a refusal could come from the level and not from the
    // empty wallet.
    strength.IsOpen = false;
    strength.Level = 0;
    strength.UpdateSpec();
    EXPECT_FALSE(up.TryUpgrade(strength, false));
    EXPECT_EQ(strength.Level, 0);

    // A worker's upgrade asks for its build sequence.
    ASSERT_TRUE(up.TryUpgrade(*up.GetUpgrade(4), false));
    EXPECT_EQ(workerUpgrades, std::vector<int>{4});
    EXPECT_EQ(params[PARAMETER_TYPE::EMPLOYEE_SPEED], 300 + 3);
}

// TreeLevel is the index of the last node bought, with -1 for none, so two purchases leave it at
// 1. The three nodes cost 6 stars together, and their bonuses add up: PLAYER_SPEED goes from 400
// to 405 and then 410.
TEST_F(PartsTest, TheTreeIsBoughtNodeByNodeWithStars) {
    auto& tree = data->Tree;
    EXPECT_FALSE(tree.TryPurchase()); // no stars
    data->Currency.Add(CURRENCY_TYPE::STAR, 6);
    ASSERT_TRUE(tree.TryPurchase());
    ASSERT_TRUE(tree.TryPurchase());
    EXPECT_EQ(tree.TreeLevel, 1);
    EXPECT_EQ(data->ParamContainer[PARAMETER_TYPE::PLAYER_SPEED], 410);
    ASSERT_TRUE(tree.TryPurchase());
    EXPECT_EQ(data->ParamContainer[PARAMETER_TYPE::EMPLOYEE_SPEED], 301);
    EXPECT_EQ(data->Currency.GetAmount(CURRENCY_TYPE::STAR), 0);
    // Ten stars are more than any node costs, so the refusal below can come only from the tree
    // being complete. The events are cleared afterwards because the addition raises one itself.
    data->Currency.Add(CURRENCY_TYPE::STAR, 10);
    events.clear();
    EXPECT_FALSE(tree.TryPurchase()); // everything is bought
    EXPECT_EQ(data->Currency.GetAmount(CURRENCY_TYPE::STAR), 10);
    EXPECT_TRUE(events.empty());

    // A stored tree level below -1 means nothing is bought: the next purchase
    // is the first node.
    for (int stored : {-5, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(stored);
        auto read = UserDataDocument::Read("{\"Currency\":{\"Currencies\":[{\"ID\":40000,\"Amount\":1}]},"
                                           "\"Tree\":{\"TreeLevel\":" +
                                           std::to_string(stored) + "}}");
        read->Initialize();
        EXPECT_EQ(read->ParamContainer[PARAMETER_TYPE::PLAYER_SPEED], 400);
        ASSERT_TRUE(read->Tree.TryPurchase());
        EXPECT_EQ(read->Tree.TreeLevel, 0);
        EXPECT_EQ(read->Currency.GetAmount(CURRENCY_TYPE::STAR), 0);
        EXPECT_EQ(read->ParamContainer[PARAMETER_TYPE::PLAYER_SPEED], 405);
    }
}

TEST_F(PartsTest, ParameterTextsAndChangeCallbacks) {
    // Rate parameters get a percent sign and plain ones do not; thousands are separated by commas.
    EXPECT_EQ(ParamExtenstion::GetParameterValue(PARAMETER_TYPE::PLAYER_SPEED_RATE, 150), "150%");
    EXPECT_EQ(ParamExtenstion::GetParameterValue(PARAMETER_TYPE::PLAYER_SPEED, 3), "3");
    EXPECT_EQ(ParamExtenstion::GetParameterValue(PARAMETER_TYPE::PLAYER_SPEED_RATE, 1500), "1,500%");

    int player = 0;
    int worker = 0;
    engine::Connection playerHeard = data->AddParamChange([&] { ++player; });
    // The count of 1 after the purchase proves the replacement: with both callbacks still
    // connected, player would be 2.
    playerHeard = data->AddParamChange([&] { ++player; }); // the holder's new one replaces its old one
    engine::Connection workerHeard = data->AddParamChange([&] { ++worker; });
    data->Currency.Add(CURRENCY_TYPE::STAR, 1);
    data->Tree.TryPurchase();
    EXPECT_EQ(player, 1);
    EXPECT_EQ(worker, 1);
    workerHeard.Disconnect();
    // This call notifies three times, taking player from 1 to 4. The disconnected worker callback
    // stays at 1.
    data->CalculateAll();
    EXPECT_EQ(player, 4); // each part's recalculation, then the final one
    EXPECT_EQ(worker, 1);
}

// Walks through all four steps in order, each starting where the last one ended. A step is claimed
// as soon as its target is met, within the call that reported the progress.
TEST_F(PartsTest, GuideStepsCompleteAtOnceAndMove) {
    auto& guide = data->Guide;
    ASSERT_EQ(guide.GuideIndex, 0); // BUILD 10001 to 1
    data->Building.TryBuild(10001); // the guide pointer's default forwards the report to the guide
    EXPECT_EQ(guide.GuideIndex, 1); // SELL any to 10
    EXPECT_EQ(guideClears, std::vector<int>{0});
    EXPECT_EQ(Count(EVENT_TYPE::GUIDE), 2); // the claim and the report
    EXPECT_EQ(arrowsHidden, 1);

    events.clear();
    guide.Progress(QUEST_TYPE::FARM, 0, 50); // another quest type: ignored silently
    EXPECT_TRUE(events.empty());
    // The step's flag is 0, which accepts any target, so the reports for 3 and 9 both count: 6 + 7
    // = 13.
    guide.Progress(QUEST_TYPE::SELL, 3, 6);
    EXPECT_EQ(guide.GuideProgress, 6);
    EXPECT_EQ(Count(EVENT_TYPE::GUIDE), 1);
    guide.Progress(QUEST_TYPE::SELL, 9, 7); // 13 of 10: complete; the surplus is dropped
    EXPECT_EQ(guide.GuideIndex, 2);
    EXPECT_EQ(guide.GuideProgress, 0);
    EXPECT_FALSE(guide.TryClaimReward()); // the UPGRADE step is not complete

    // UPGRADE 1 to 1: an upgrade of another target is ignored.
    data->Currency.Add(CURRENCY_TYPE::MONEY, 500);
    data->Upgrade.TryUpgrade(*data->Upgrade.GetUpgrade(2), false);
    EXPECT_EQ(guide.GuideIndex, 2);
    data->Upgrade.TryUpgrade(*data->Upgrade.GetUpgrade(1), false);
    EXPECT_EQ(guide.GuideIndex, 3); // BUILD 10001 to 3 (the stall is at level 0: progress 1)
    // A BUILD step starts from what the building already has, its level plus one when open. The
    // stall at level 0 counts as 1 of 3, so the two builds below finish the step.
    EXPECT_EQ(guide.AlreadyProgressed, 1);
    EXPECT_EQ(guide.GetProgress(), 1);
    guide.Progress(QUEST_TYPE::BUILD, 10001, 99); // measured from the building, not counted
    EXPECT_EQ(guide.GuideIndex, 3);
    data->Building.TryBuild(10001);
    data->Building.TryBuild(10001);
    EXPECT_TRUE(guide.IsGuideOver);
    EXPECT_EQ(guide.CurrentSpec(), nullptr);
    EXPECT_EQ(guideClears, (std::vector<int>{0, 1, 2, 3}));
    events.clear();
    guide.Progress(QUEST_TYPE::BUILD, 10001, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(guide.TryClaimReward());
    // A forced clear past the end changes nothing either.
    guide.ForceClear();
    // The index rests one past the last step, equal to the number of steps, and no spec belongs to
    // it.
    EXPECT_EQ(guide.GuideIndex, 4);
    EXPECT_EQ(guideClears.size(), 4u);
    EXPECT_TRUE(events.empty());
}

TEST_F(PartsTest, GuideStepsAlreadyMetArePassedAtLoadAndMissingTargetsAreNotFound) {
    // The stall is open at level 1 (progress 2): the first step (BUILD to 1) is
    // met when the document loads, and passed with its telemetry.
    const std::string doc = "{\"Building\":{\"Buildings\":[{\"ID\":10001,\"IsOpen\":true,\"Level\":1}]},"
                            "\"Guide\":{\"GuideIndex\":0,\"GuideProgress\":0}}";
    auto loaded = UserDataDocument::Read(doc);
    loaded->Initialize();
    EXPECT_EQ(loaded->Guide.GuideIndex, 1);
    EXPECT_EQ(guideClears, std::vector<int>{0});

    // A BUILD step whose building has no record counts reported progress.
    specData["SpecGuide"] = Sheet({{"id:int", {"0"}},
                                   {"groupID:int", {"10000"}},
                                   {"quest_type:QUEST_TYPE", {"BUILD"}},
                                   {"flag:int", {"77777"}},
                                   {"progress:int", {"2"}}});
    // Tables already loaded would still hold the old guide rows. They have to be unloaded after
    // the sheet is replaced and before the new game reads it.
    SheetLoader::UnloadAllTables();
    auto other = NewGame();
    // The first value tells whether a saved record exists to measure from. When it is false the
    // guide adds up the reports, so 1 + 1 completes the step of 2.
    EXPECT_EQ(other->Guide.TryGetSavedProgress(QUEST_TYPE::BUILD, 77777), std::make_pair(false, 0));
    EXPECT_EQ(other->Guide.TryGetSavedProgress(QUEST_TYPE::UPGRADE, 77777), std::make_pair(false, 0));
    other->Guide.Progress(QUEST_TYPE::BUILD, 77777, 1);
    EXPECT_EQ(other->Guide.GetProgress(), 1);
    other->Guide.Progress(QUEST_TYPE::BUILD, 77777, 1);
    EXPECT_TRUE(other->Guide.IsGuideOver);
}

TEST_F(PartsTest, AGuideStepCountsOnlyGoodsOfItsOwnKind) {
    // Farm 3 tomatoes (101), then sell 2 of any kind (flag 0).
    specData["SpecGuide"] = Sheet({{"id:int", {"0", "1"}},
                                   {"groupID:int", {"10000", "10000"}},
                                   {"quest_type:QUEST_TYPE", {"FARM", "SELL"}},
                                   {"flag:int", {"101", "0"}},
                                   {"progress:int", {"3", "2"}}});
    SheetLoader::UnloadAllTables();
    auto d = NewGame();
    UserGuide& guide = d->Guide;
    // Five corn would be more than enough for a step of 3, so a progress of 0 shows that the kind
    // is compared before the amount is added.
    guide.Progress(QUEST_TYPE::FARM, 102, 5); // corn
    EXPECT_EQ(guide.GuideProgress, 0);
    guide.Progress(QUEST_TYPE::FARM, 101, 2);
    EXPECT_EQ(guide.GuideProgress, 2);
    guide.Progress(QUEST_TYPE::FARM, 102, 1);
    EXPECT_EQ(guide.GuideProgress, 2);
    guide.Progress(QUEST_TYPE::FARM, 101, 1);
    EXPECT_EQ(guide.GuideIndex, 1);
    guide.Progress(QUEST_TYPE::SELL, 102, 2);
    EXPECT_TRUE(guide.IsGuideOver);
}

// Levels are paid from the experience one after another and the rest is kept: 250 pays 100 twice,
// reaching level 2 with 50 left. Rewards of all levels gained are summed, here 3 stars and 30
// money. At the maximum level experience keeps growing but buys nothing.
TEST_F(PartsTest, ExperienceCarriesOverLevels) {
    struct Case {
        const char* name;
        int level;
        float exp;
        float add;
        int expectedLevel;
        float expectedExp;
        int stars;
        int money;
    };
    const Case cases[] = {
        {"two levels at once", 0, 0, 250, 2, 50, 1 + 2, 10 + 20},
        {"exactly the cost", 0, 0, 100, 1, 0, 1, 10},
        {"short of the cost", 0, 30, 60, 0, 90, 0, 0},
        {"up to the maximum", 2, 0, 500, 3, 300, 3, 30},
        {"at the maximum", 3, 10, 5, 3, 15, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case keeps the wallet at its starting 200 money and 0 stars, which
        // the absolute amounts below rely on. The popups list belongs to the fixture and is
        // cleared separately.
        auto d = NewGame();
        d->Level.Level = c.level;
        d->Level.Exp = c.exp;
        popups.clear();
        events.clear();
        d->Level.AddExp(c.add);
        EXPECT_EQ(d->Level.Level, c.expectedLevel);
        EXPECT_FLOAT_EQ(d->Level.Exp, c.expectedExp);
        EXPECT_EQ(d->Currency.GetAmount(CURRENCY_TYPE::STAR), c.stars);
        EXPECT_EQ(d->Currency.GetAmount(CURRENCY_TYPE::MONEY), 200 + c.money);
        // One call raises one LEVEL event, whether it gains two levels or none.
        EXPECT_EQ(Count(EVENT_TYPE::LEVEL), 1);
        // The popup opens one second of game time later, with both totals.
        Steps(59);
        EXPECT_TRUE(popups.empty());
        Steps(2);
        if (c.stars > 0)
            EXPECT_EQ(popups, (std::vector<std::pair<int, int>>{{c.stars, c.money}}));
        else
            EXPECT_TRUE(popups.empty());
    }
    auto d = NewGame();
    d->Level.Level = 3;
    EXPECT_TRUE(d->Level.IsMaxLevel());
    // This is the largest finite float, which stands for a next level that cannot be reached.
    EXPECT_EQ(d->Level.GetNextLevelExp(), 3.4028235e38f);
    events.clear();
    d->Level.AddExp(-5); // ignored, nothing notified
    EXPECT_TRUE(events.empty());
}

TEST_F(PartsTest, BuffsExtendExpireOnceAndCanBePermanent) {
    auto& buffs = data->Buff;
    EXPECT_TRUE(buffs.Buffs.empty());
    buffs.ActiveBuff(BUFF_TYPE::MOVE_SPEED, 120);
    Buff& speed = buffs.GetBuff(BUFF_TYPE::MOVE_SPEED);
    EXPECT_EQ(speed.FinishTime, now + 120);
    EXPECT_TRUE(speed.IsActive);
    EXPECT_EQ(Count(EVENT_TYPE::BUFF), 1);
    SetNow(now + 60);
    buffs.ActiveBuff(BUFF_TYPE::MOVE_SPEED, 120); // still running: extended from its end
    // SetNow has moved now by 60, so now - 60 is the moment of the first activation. Both
    // durations of 120 count in full from there, giving 240.
    EXPECT_EQ(speed.FinishTime, now - 60 + 240);
    EXPECT_NE(UserDataDocument::Write(*data).find("\"BuffType\":1"), std::string::npos);

    int listener = 0;
    // The connection is kept in a variable so that the callback stays connected through the ticks
    // below.
    const engine::Connection heard = buffs.AddBuffEvent([&] { ++listener; });
    events.clear();
    SetNow(speed.FinishTime - 1);
    SecondTick();
    EXPECT_EQ(Count(EVENT_TYPE::BUFF), 0);
    SetNow(speed.FinishTime + 30); // the clock jumps past the end: reported once
    SecondTick();
    SecondTick();
    EXPECT_EQ(Count(EVENT_TYPE::BUFF), 1);
    EXPECT_EQ(listener, 1);
    // The remaining time is not held at 0 and turns negative after the end, so a caller that
    // displays it has to allow for that.
    EXPECT_EQ(speed.GetRemainTime(), -30);
    // Extending from the old end would give now - 30 + 10, which is already past; counting from
    // the clock gives now + 10.
    buffs.ActiveBuff(BUFF_TYPE::MOVE_SPEED, 10); // ended: counts from the clock again
    EXPECT_EQ(speed.FinishTime, now + 10);

    buffs.SetInfiniteBuff(BUFF_TYPE::AD_REMOVE);
    EXPECT_EQ(bannersDestroyed, 1);
    events.clear();
    // The jump passes the end of the renewed speed buff as well, so the single event counted below
    // is that one's, and the permanent buff adds none.
    SetNow(now + 1'000'000);
    SecondTick();
    EXPECT_TRUE(buffs.GetBuff(BUFF_TYPE::AD_REMOVE).IsActive);
    EXPECT_FALSE(buffs.GetBuff(BUFF_TYPE::AD_REMOVE).IsFinish());
    EXPECT_EQ(Count(EVENT_TYPE::BUFF), 1); // only the speed buff ended
}

TEST_F(PartsTest, AReplacedBuffPartIsNoLongerTicked) {
    data->Buff.ActiveBuff(BUFF_TYPE::POWER_UP, 5);
    data.reset(); // a restart drops the old container
    // The clock is moved past the buff's 5 seconds so that a tick still reaching the old part
    // would have an expiry to report. Without this step the empty event list would prove nothing.
    SetNow(now + 10);
    events.clear();
    SecondTick(); // must not touch the freed part
    EXPECT_TRUE(events.empty());
}

// Selecting and opening a stage are separate: selection moves the single IsSelected mark and the
// current ID, while only UnlockStage sets IsOpen. Unlocking an ID that has no stage is passed
// over.
TEST_F(PartsTest, StagesAndShop) {
    auto& stages = data->Stage;
    EXPECT_TRUE(stages.GetStage(10000)->IsOpen);
    EXPECT_TRUE(stages.GetStage(10000)->IsSelected);
    EXPECT_FALSE(stages.GetStage(20000)->IsOpen);
    EXPECT_EQ(stages.CurrentStageID, 10000);
    stages.SelectStage(20000); // a closed stage becomes current without opening
    EXPECT_FALSE(stages.GetStage(10000)->IsSelected);
    EXPECT_TRUE(stages.GetStage(20000)->IsSelected);
    EXPECT_FALSE(stages.GetStage(20000)->IsOpen);
    EXPECT_EQ(stages.GetCurrentStage()->ID, 20000);
    stages.UnlockStage(99999);
    stages.UnlockStage(20000);
    EXPECT_TRUE(stages.GetStage(20000)->IsOpen);

    auto& shop = data->Shop;
    ShopItem* starter = shop.GetShopItem("starter_pack");
    ASSERT_NE(starter, nullptr);
    EXPECT_FALSE(starter->IsSoldOut());
    // One purchase uses up the starter pack, while gems can still be bought at a count of 5, so
    // the limit belongs to the item.
    starter->OnPurchase();
    EXPECT_TRUE(starter->IsSoldOut());
    shop.GetShopItem("gems")->Count = 5;
    EXPECT_TRUE(shop.GetShopItem("gems")->IsEnablePurchase());
    // Product IDs are compared with their case, so the lower-case form finds nothing and callers
    // must handle a null result.
    EXPECT_EQ(shop.GetShopItem("capital_pack"), nullptr); // the popup asks in lower case
    EXPECT_NE(shop.GetShopItem("Capital_Pack"), nullptr);
    const std::string before = UserDataDocument::Write(*data);
    // Asking for a purchase by ID leaves the saved document as it was; the change to the starter
    // pack above came from OnPurchase.
    shop.TryPurchase("gems");
    EXPECT_EQ(UserDataDocument::Write(*data), before);
}
