// Loads the game's real data set (data/SpecData.json, data/SpecLocalize.json):
// it passes the boot's own check of the references between the sheets
// (SpecDataCheck, which names the row of a bad edit), and holds the balance
// and the texts' shapes that the boot does not check.
//
// Balance of stage 1 (see also data/README.md). A new stage starts with 200
// money: the tomato farm (50) and the farm stand (100) fit. Early income is a
// 6-plant tomato field on an 8 s cycle harvested by hand, about 75 money a
// minute; corn (8 each) and ketchup (20 each, one tomato in, 6 s) lift it to
// about 300 a minute by minute 9. Farmhands take the harvesting off the player
// and the carry upgrade raises each trip, so wheat, popcorn and the truck
// (orders paid twice their worth) bring it to about 650 a minute by minute 23,
// and flour and the second-level fields to about 900. The guide line's builds
// add up to about 15,000 money; pads pay 1, 2, 3 ... every 0.05 s, so even the
// 2,500 exit is paid in about 4 s of standing. Summing each step's wait for
// money and its own work (harvests, sales, two truck visits, the income goals)
// gives about 35 minutes of play, inside the 20 to 40 minutes aimed for.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/text/Format.hpp"
#include "engine/text/Parse.hpp"
#include "game/specdata/Localize.hpp"
#include "game/specdata/SpecDataCheck.hpp"
#include "game/specdata/SpecDataManager.hpp"

using namespace game;

namespace {

constexpr int kStartMoney = 200;

// Problems found, each naming its table and row.
class Problems {
public:
    void Add(std::string text) { _list.push_back(std::move(text)); }
    void Check(bool ok, const std::string& text) {
        if (!ok) Add(text);
    }
    std::string Report() const {
        std::string out;
        for (const auto& p : _list)
            out += "  " + p + "\n";
        return out;
    }
    bool Empty() const { return _list.empty(); }

private:
    std::vector<std::string> _list;
};

std::string Row(const char* table, int id) {
    return engine::Format("{0} row id {1}", table, id);
}

class DataSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SheetLoader::UnloadAllTables();
        Localize::ResetForTests();
    }
    void SetUp() override {
        world.MakeCurrent();
        engine::Log::ClearCaptured();
        SpecDataManager::Instance()->LoadSpecData();
    }

    engine::World world{[] {
        engine::WorldOptions o;
        o.dataDir = FARMSTAND_DATA_DIR;
        return o;
    }()};

    static int StageOfBuilding(int id) {
        const SpecBuilding* b = SpecBuilding::Find(id);
        return b ? b->stage : -1;
    }
};

} // namespace

TEST_F(DataSetTest, EveryTableLoadsFromTheDataDirectory) {
    EXPECT_TRUE(SpecDataManager::Instance()->IsLoaded);
    ForEachSpecTable([&]<class T>() {
        EXPECT_TRUE(T::isLoaded) << T::SheetName;
        EXPECT_FALSE(T::GetList().empty()) << T::SheetName << " has no rows";
    });
    EXPECT_FALSE(engine::Log::Contains("[SpecData]", engine::LogLevel::Error));
}

// The references between the sheets are the boot's to check (SpecDataCheck):
// the real data passes them without a problem or a warning.
TEST_F(DataSetTest, TheSheetsPassTheBootsCheckWithoutAWarning) {
    DataProblems problems;
    SpecDataCheck::Check(problems);
    std::string report;
    for (const DataProblem& problem : problems.All())
        report += "  " + problem.text + "\n";
    EXPECT_TRUE(problems.All().empty()) << report;
}

TEST_F(DataSetTest, ConfigCarriesTheNineKeysInTheInvariantCulture) {
    Problems p;
    for (const char* key : {"CUSTOMER_ORDER_WAIT_TIME", "AD_BUFF_ITEM_SPAWN_TIME", "AD_BUFF_ITEM_DURATION",
                            "AD_MONEY_ITEM_SPAWN_TIME", "LEVELUP_STAR", "TREE_UNLOCK"}) {
        const SpecConfig* row = SpecConfig::Find(key);
        if (!row)
            p.Add(engine::Format("SpecConfig has no row {0}", key));
        else
            p.Check(engine::ParseInt(row->value).has_value(),
                    engine::Format("SpecConfig row {0}: '{1}' is not an integer", key, row->value));
    }
    for (const char* key : {"AD_MONEY_ITEM_VALUE", "ITEM_PICK_SPEED", "MONEY_SPAWN_DELAY"}) {
        const SpecConfig* row = SpecConfig::Find(key);
        if (!row)
            p.Add(engine::Format("SpecConfig has no row {0}", key));
        else
            p.Check(engine::ParseFloat(row->value).value_or(-1) > 0,
                    engine::Format("SpecConfig row {0}: '{1}' is not a positive decimal", key, row->value));
    }
    EXPECT_TRUE(p.Empty()) << p.Report();
}

TEST_F(DataSetTest, StagesLoadTheirOwnScenes) {
    const auto& stages = SpecStage::GetList();
    ASSERT_EQ(stages.size(), 3u);
    for (size_t i = 0; i < stages.size(); ++i) {
        EXPECT_EQ(stages[i]->id, 10000 * static_cast<int>(i + 1));
        EXPECT_EQ(stages[i]->sceneName, engine::Format("Farm_{0}", stages[i]->id))
            << Row("SpecStage", stages[i]->id);
        EXPECT_FALSE(stages[i]->farmName.empty()) << Row("SpecStage", stages[i]->id);
    }
}

TEST_F(DataSetTest, EveryStageCanStartWithItsMoney) {
    Problems p;
    auto* specs = SpecDataManager::Instance();
    for (const auto* stage : SpecStage::GetList()) {
        std::vector<const SpecBuilding*> stalls, offices, farms;
        for (const auto* b : SpecBuilding::GetList()) {
            if (b->stage != stage->id) continue;
            if (b->buildingType == BUILDING_TYPE::Stall) stalls.push_back(b);
            if (b->buildingType == BUILDING_TYPE::Upgrade) offices.push_back(b);
            if (b->buildingType == BUILDING_TYPE::Farm) farms.push_back(b);
        }
        const std::string where = Row("SpecStage", stage->id);
        p.Check(stalls.size() == 1, where + ": a stage has exactly one farm stand (Stall)");
        p.Check(offices.size() == 1, where + ": a stage has exactly one upgrade office (Upgrade)");
        if (stalls.size() != 1) continue;
        const SpecBuildingLevel* stall = specs->GetSpecBuildingLevel(stalls[0]->id, 0);
        int cheapestFarm = -1;
        for (const auto* f : farms) {
            const SpecBuildingLevel* lv = specs->GetSpecBuildingLevel(f->id, 0);
            if (lv && lv->conditionType == CONDITION_TYPE::None &&
                (cheapestFarm < 0 || lv->cost < cheapestFarm))
                cheapestFarm = lv->cost;
        }
        p.Check(cheapestFarm >= 0, where + ": no farm can be built without a condition");
        p.Check(stall && cheapestFarm >= 0 && cheapestFarm + stall->cost <= kStartMoney,
                where + engine::Format(": the first farm and the farm stand must cost at most {0} together",
                                       kStartMoney));
    }
    const SpecBuilding* adGate = SpecBuilding::Find(10001);
    ASSERT_NE(adGate, nullptr) << "building 10001 opens the ads on the first stage";
    EXPECT_EQ(adGate->stage, 10000);
    EXPECT_TRUE(p.Empty()) << p.Report();
}

TEST_F(DataSetTest, TheStarLevelsReachTheTreeAndItsFirstNode) {
    Problems p;
    const auto& tree = SpecTree::GetList();
    // The tree button shows from the displayed level TREE_UNLOCK: the star levels
    // must reach it, and the first stage's buildings must give the experience.
    const SpecConfig* unlockRow = SpecConfig::Find("TREE_UNLOCK");
    ASSERT_NE(unlockRow, nullptr);
    const int unlockLevel = engine::ParseInt(unlockRow->value).value_or(0);
    const auto& stars = SpecStarLevel::GetList();
    ASSERT_GE(static_cast<int>(stars.size()), unlockLevel - 1)
        << "SpecStarLevel has too few rows to reach TREE_UNLOCK";
    long long needed = 0, available = 0;
    for (int l = 0; l < unlockLevel - 1; ++l)
        needed += stars[l]->cost;
    for (const auto* lv : SpecBuildingLevel::GetList())
        if (StageOfBuilding(lv->buildingID) == 10000) available += lv->exp;
    EXPECT_GE(available, needed) << "stage 1 gives too little experience to reach TREE_UNLOCK";
    int totalStars = 0;
    for (const auto* s : stars) {
        p.Check(s->cost > 0 && s->star >= 0 && s->money >= 0,
                Row("SpecStarLevel", s->id) + ": cost must be positive");
        totalStars += s->star;
    }
    p.Check(totalStars >= tree.front()->cost,
            "SpecStarLevel: the levels never give enough stars for the first tree node");
    EXPECT_TRUE(p.Empty()) << p.Report();
}

TEST_F(DataSetTest, ShopIdsAreLowerCase) {
    for (const auto* s : SpecShop::GetList()) {
        EXPECT_FALSE(s->packageID.empty()) << Row("SpecShop", s->id);
        EXPECT_EQ(s->packageID, engine::ToLowerAscii(s->packageID)) << Row("SpecShop", s->id);
        EXPECT_GT(s->amount, 0) << Row("SpecShop", s->id);
    }
}

TEST_F(DataSetTest, EveryLookedUpTextHasARowThatFormats) {
    Problems p;
    auto has = [](const std::string& key) { return SpecLocalize::Localize::Find(key) != nullptr; };
    auto formats = [](const std::string& key, int args) {
        engine::Log::ClearCaptured();
        if (args == 1)
            Localize::GetStringFormat(key, "x");
        else
            Localize::GetStringFormat(key, "<color=green>x</color>", 3);
        return !engine::Log::Contains("[Localize]", engine::LogLevel::Error);
    };
    for (const auto& e : engine::EnumEntries<QUEST_TYPE>()) {
        const std::string key = engine::Format("QUEST_{0}", e.value);
        p.Check(has(key) && formats(key, 2), "Localize: no row " + key + " with {0} and {1}");
    }
    for (const auto& e : engine::EnumEntries<PARAMETER_TYPE>()) {
        for (const std::string& key : {engine::Format("Desc_{0}", e.value), std::string(e.name)})
            p.Check(has(key) && formats(key, 1), "Localize: no row " + key + " with {0}");
    }
    for (const auto* row : SpecLocalize::Localize::GetList())
        p.Check(!row->en.empty(), "Localize row " + row->id + ": the English text is empty");
    EXPECT_TRUE(p.Empty()) << p.Report();

    EXPECT_EQ(Localize::GetStringFormat("QUEST_SELL", "<color=green>Tomato</color>", 20),
              "Sell 20 <color=green>Tomato</color>");
}
