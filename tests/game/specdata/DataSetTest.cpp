// Loads the game's real data set (data/SpecData.json, data/SpecLocalize.json)
// and checks that its tables agree with each other, so that a bad edit fails
// with a message naming the row.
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
//
// In this order: every table loads; the config; parameter and item rows;
// stages and their scenes; buildings and their levels; starting money;
// guide steps; upgrades, the tree and levels; demand; shop ids; texts.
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
#include "game/specdata/SpecDataManager.hpp"

using namespace game;

namespace {

// The most that the cheapest unconditional farm and the farm stand of a stage may cost together.
constexpr int kStartMoney = 200;
// The id an income step must carry in its flag. The first stage's id is the same number, but the
// two are unrelated.
constexpr int kMoneyId = 10000;
constexpr int kMaxUpgradeLevels = 5;

// Problems found, each naming its table and row.
class Problems {
public:
    void Add(std::string text) { _list.push_back(std::move(text)); }
    // The message is built before the call, even when the check holds, so everything it mentions
    // must be readable at that point. Where a row may be missing, the tests use Add and leave the
    // branch instead.
    void Check(bool ok, const std::string& text) {
        if (!ok) Add(text);
    }
    // Gives the problems one to a line, so that a single run shows all the bad rows found; with
    // none, the text is empty.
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

// For example Row("SpecItem", 3) gives "SpecItem row id 3", with which a message about that row
// begins.
std::string Row(const char* table, int id) {
    return engine::Format("{0} row id {1}", table, id);
}

class DataSetTest : public ::testing::Test {
protected:
    // The tables and texts are static and outlive a single test, so whatever an earlier suite in
    // the same process loaded is dropped once before the first test here.
    static void SetUpTestSuite() {
        SheetLoader::UnloadAllTables();
        Localize::ResetForTests();
    }
    // Clearing the log comes before loading, so that the errors of this load are still there for
    // the test to search. The world with the data directory is made current first.
    void SetUp() override {
        world.MakeCurrent();
        engine::Log::ClearCaptured();
        SpecDataManager::Instance()->LoadSpecData();
    }

    // The options are filled in by a lambda called on the spot, because the world needs its data
    // directory when it is constructed.
    engine::World world{[] {
        engine::WorldOptions o;
        o.dataDir = FARMSTAND_DATA_DIR;
        return o;
    }()};

    // Level rows by building, ordered by level.
    static std::map<int, std::vector<const SpecBuildingLevel*>> LevelsByBuilding() {
        std::map<int, std::vector<const SpecBuildingLevel*>> out;
        for (const auto* row : SpecBuildingLevel::GetList())
            out[row->buildingID].push_back(row);
        // After sorting, a building's row at index i is level i if no level is missing or doubled,
        // which lets the guide test below index it by level. The order of the rows in the file
        // does not matter.
        for (auto& [id, rows] : out)
            std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->level < b->level; });
        return out;
    }
    // An unknown building gives -1, which equals no stage id in use, so a comparison with a stage
    // simply fails.
    static int StageOfBuilding(int id) {
        const SpecBuilding* b = SpecBuilding::Find(id);
        return b ? b->stage : -1;
    }
    // The stage whose buildings produce the item (value1 of a farm or factory), or -1.
    static std::map<int, int> ProducerStageByItem() {
        // emplace keeps the first entry, so the repeated level rows of one building change
        // nothing, and an item made on two stages counts for the stage listed first.
        std::map<int, int> out;
        for (const auto* row : SpecBuildingLevel::GetList()) {
            const SpecBuilding* b = SpecBuilding::Find(row->buildingID);
            if (b && (b->buildingType == BUILDING_TYPE::Farm || b->buildingType == BUILDING_TYPE::Factory))
                out.emplace(row->value1, b->stage);
        }
        return out;
    }
};

} // namespace

TEST_F(DataSetTest, EveryTableLoadsFromTheDataDirectory) {
    EXPECT_TRUE(SpecDataManager::Instance()->IsLoaded);
    // The lambda is called once for each table type, so a new table joins this check as soon as it
    // is in ForEachSpecTable. EXPECT rather than ASSERT lets all broken tables show in one run.
    ForEachSpecTable([&]<class T>() {
        EXPECT_TRUE(T::isLoaded) << T::SheetName;
        EXPECT_FALSE(T::GetList().empty()) << T::SheetName << " has no rows";
    });
    EXPECT_FALSE(engine::Log::Contains("[SpecData]", engine::LogLevel::Error));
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
    // A text that does not parse becomes -1 here, so it fails the same test as zero or a negative
    // number. The loop above asks just for a whole number and accepts zero.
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

TEST_F(DataSetTest, EveryParameterAndItemTypeHasItsRow) {
    Problems p;
    auto* specs = SpecDataManager::Instance();
    // Goes by the enum rather than by the rows, so a value added in code without a row in the data
    // is what fails.
    for (const auto& e : engine::EnumEntries<PARAMETER_TYPE>())
        p.Check(specs->GetParameter(e.value) != nullptr,
                engine::Format("SpecParameter has no row for {0}", e.value));
    for (const auto& e : engine::EnumEntries<ITEM_TYPE>()) {
        const SpecItem* item = specs->GetSpecItem(e.value);
        if (!item) {
            p.Add(engine::Format("SpecItem has no row for {0}", e.value));
            continue;
        }
        p.Check(item->id > 0 && item->price > 0,
                Row("SpecItem", item->id) + ": id and price must be positive");
    }
    EXPECT_TRUE(p.Empty()) << p.Report();
}

TEST_F(DataSetTest, StagesLoadTheirOwnScenes) {
    const auto& stages = SpecStage::GetList();
    ASSERT_EQ(stages.size(), 3u);
    for (size_t i = 0; i < stages.size(); ++i) {
        // Checked by position: the first row must be 10000, the second 20000 and the third 30000,
        // with the scenes Farm_10000 and so on.
        EXPECT_EQ(stages[i]->id, 10000 * static_cast<int>(i + 1));
        EXPECT_EQ(stages[i]->sceneName, engine::Format("Farm_{0}", stages[i]->id))
            << Row("SpecStage", stages[i]->id);
        EXPECT_FALSE(stages[i]->farmName.empty()) << Row("SpecStage", stages[i]->id);
    }
}

TEST_F(DataSetTest, BuildingsAndTheirLevelsAgree) {
    Problems p;
    const auto levels = LevelsByBuilding();
    const auto producers = ProducerStageByItem();
    for (const auto* lv : SpecBuildingLevel::GetList())
        p.Check(SpecBuilding::Find(lv->buildingID) != nullptr,
                Row("SpecBuildingLevel", lv->id) +
                    engine::Format(": building {0} is not in SpecBuilding", lv->buildingID));

    for (const auto* b : SpecBuilding::GetList()) {
        const std::string row = Row("SpecBuilding", b->id);
        p.Check(SpecStage::Find(b->stage) != nullptr,
                row + engine::Format(": stage {0} is not in SpecStage", b->stage));
        // Building ids live between their stage's id and the next: stage 10000 owns 10001 to
        // 19999, so 10000 itself and 20000 both fail.
        p.Check(b->id > b->stage && b->id < b->stage + 10000,
                row + engine::Format(": the id is outside its stage's range {0}..{1}", b->stage + 1,
                                     b->stage + 9999));
        auto it = levels.find(b->id);
        if (it == levels.end()) {
            p.Add(row + ": the building has no level rows");
            continue;
        }
        const auto& rows = it->second;
        for (size_t i = 0; i < rows.size(); ++i) {
            const SpecBuildingLevel* lv = rows[i];
            const std::string lrow = Row("SpecBuildingLevel", lv->id) +
                                     engine::Format(" (building {0} level {1})", b->id, lv->level);
            // The rows are sorted, so the index is the level expected. Levels 0, 2 fail at index
            // 1, and a doubled level as in 0, 1, 1 fails at index 2.
            p.Check(lv->level == static_cast<int>(i),
                    lrow +
                        engine::Format(": levels must run 0, 1, 2 ... without gaps; expected level {0}", i));
            p.Check(lv->cost >= 0 && lv->exp >= 0, lrow + ": cost and experience must not be negative");
            // The condition column has no meaning of its own: the type next to it makes it a
            // building id or a position in the guide list.
            switch (lv->conditionType) {
            case CONDITION_TYPE::Building:
                p.Check(StageOfBuilding(lv->condition) == b->stage,
                        lrow + engine::Format(": condition building {0} is not a building of stage {1}",
                                              lv->condition, b->stage));
                break;
            case CONDITION_TYPE::Guide: {
                const auto& guide = SpecGuide::GetList();
                // The bounds are tested first and && stops there, so a position outside the guide
                // is reported instead of being used as an index.
                p.Check(lv->condition >= 0 && lv->condition < static_cast<int>(guide.size()) &&
                            guide[lv->condition]->groupID == b->stage,
                        lrow + engine::Format(": condition guide position {0} is not a step of stage {1}",
                                              lv->condition, b->stage));
                break;
            }
            case CONDITION_TYPE::None:
                break;
            }
            // The value columns, too, change their meaning with the building type: value1 is a
            // crop, a product, a worker upgrade or the truck's interval.
            switch (b->buildingType) {
            case BUILDING_TYPE::Farm: {
                p.Check(SpecItem::Find(lv->value1) != nullptr,
                        lrow + engine::Format(": crop item {0} is not in SpecItem", lv->value1));
                p.Check(lv->value2 > 0 && lv->value5 > 0 && lv->value4 >= 0,
                        lrow + ": growth time (value2) and stack limit (value5) must be positive");
                break;
            }
            case BUILDING_TYPE::Factory: {
                p.Check(SpecItem::Find(lv->value1) != nullptr,
                        lrow + engine::Format(": product item {0} is not in SpecItem", lv->value1));
                p.Check(SpecItem::Find(lv->value2) != nullptr,
                        lrow + engine::Format(": input item {0} is not in SpecItem", lv->value2));
                // The input must come from a farm or factory of the same stage. An item with no
                // producer at all is reported with the same message.
                auto producer = producers.find(lv->value2);
                p.Check(producer != producers.end() && producer->second == b->stage,
                        lrow + engine::Format(": input item {0} is produced by no building of stage {1}",
                                              lv->value2, b->stage));
                p.Check(lv->value3 > 0 && lv->value4 > 0 && lv->value5 > 0,
                        lrow + ": inputs per product (value3), time (value4) and stack limit (value5) must "
                               "be positive");
                break;
            }
            case BUILDING_TYPE::Employee: {
                // An employee building points to a worker upgrade, and each level of that upgrade
                // points on to a worker grade through its value. The whole chain is followed; if
                // the first link is missing, the rest is skipped.
                const SpecUpgrade* up = SpecUpgrade::Find(lv->value1);
                if (!up) {
                    p.Add(lrow +
                          engine::Format(": worker upgrade {0} (value1) is not in SpecUpgrade", lv->value1));
                    break;
                }
                p.Check(up->groupID == b->stage,
                        lrow +
                            engine::Format(": worker upgrade {0} belongs to group {1}", up->id, up->groupID));
                for (const auto* ul : SpecUpgradeLevel::GetList())
                    if (ul->upgradeID == up->id)
                        p.Check(SpecEmployee::Find(ul->value) != nullptr,
                                Row("SpecUpgradeLevel", ul->id) +
                                    engine::Format(": worker grade {0} is not in SpecEmployee", ul->value));
                break;
            }
            case BUILDING_TYPE::Truck:
                p.Check(lv->value1 > 0 && lv->value2 >= 0,
                        lrow + ": the truck interval (value1) must be positive");
                break;
            default:
                break;
            }
        }
        // The demand test relies on this, as it takes the product of level 0 for all levels of a
        // building. rows[0] exists, because LevelsByBuilding makes an entry only when it has a row
        // to put in.
        if (b->buildingType == BUILDING_TYPE::Farm || b->buildingType == BUILDING_TYPE::Factory)
            for (const auto* lv : rows)
                p.Check(lv->value1 == rows[0]->value1,
                        Row("SpecBuildingLevel", lv->id) + ": a producer keeps its product at every level");
    }
    EXPECT_TRUE(p.Empty()) << p.Report();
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
        // The stand's own row is read next, so without exactly one stand there is nothing to add
        // up. A wrong number of offices is noted but does not stop the stage's check.
        if (stalls.size() != 1) continue;
        const SpecBuildingLevel* stall = specs->GetSpecBuildingLevel(stalls[0]->id, 0);
        // -1 means that no farm has been found. A farm counts only if its level 0 row exists and
        // has no condition, since a new player could not build the others at the start.
        int cheapestFarm = -1;
        for (const auto* f : farms) {
            const SpecBuildingLevel* lv = specs->GetSpecBuildingLevel(f->id, 0);
            if (lv && lv->conditionType == CONDITION_TYPE::None &&
                (cheapestFarm < 0 || lv->cost < cheapestFarm))
                cheapestFarm = lv->cost;
        }
        p.Check(cheapestFarm >= 0, where + ": no farm can be built without a condition");
        // For example a farm at 120 and a stand at 100 make 220 and fail, though each alone is
        // affordable.
        p.Check(stall && cheapestFarm >= 0 && cheapestFarm + stall->cost <= kStartMoney,
                where + engine::Format(": the first farm and the farm stand must cost at most {0} together",
                                       kStartMoney));
    }
    const SpecBuilding* adGate = SpecBuilding::Find(10001);
    ASSERT_NE(adGate, nullptr) << "building 10001 opens the ads on the first stage";
    EXPECT_EQ(adGate->stage, 10000);
    EXPECT_TRUE(p.Empty()) << p.Report();
}

TEST_F(DataSetTest, GuideStepsNameRealTargetsOfTheirStageInAPlayableOrder) {
    Problems p;
    const auto& guide = SpecGuide::GetList();
    const auto producers = ProducerStageByItem();
    const auto levels = LevelsByBuilding();
    // Item -> producing building, and what the guide has built so far.
    std::map<int, std::set<int>> producerOf;
    // Unlike ProducerStageByItem, this keeps every building that makes the item, so that building
    // any one of them is enough for a step that needs it.
    for (const auto* lv : SpecBuildingLevel::GetList()) {
        const SpecBuilding* b = SpecBuilding::Find(lv->buildingID);
        if (b && (b->buildingType == BUILDING_TYPE::Farm || b->buildingType == BUILDING_TYPE::Factory))
            producerOf[lv->value1].insert(b->id);
    }
    // Grows as the loop below walks the guide, so a check at step i sees what the steps before it
    // built, on earlier stages as well.
    std::set<int> built;
    auto builtAny = [&](const std::set<int>& ids) {
        return std::any_of(ids.begin(), ids.end(), [&](int id) { return built.count(id) > 0; });
    };
    // Looks at the stage as well, so a stand built on an earlier stage does not count for this
    // one.
    auto builtOfType = [&](int stage, BUILDING_TYPE type) {
        for (int id : built)
            if (const SpecBuilding* b = SpecBuilding::Find(id);
                b && b->stage == stage && b->buildingType == type)
                return true;
        return false;
    };

    int lastGroup = 0;
    for (size_t i = 0; i < guide.size(); ++i) {
        const SpecGuide* g = guide[i];
        const std::string row =
            Row("SpecGuide", g->id) + engine::Format(" ({0} {1})", g->quest_type, g->flag);
        // Level rows name a guide step by its position, as their Guide condition shows, so ids are
        // kept equal to positions and either can be used.
        p.Check(g->id == static_cast<int>(i),
                row + engine::Format(": ids must equal positions; expected {0}", i));
        p.Check(SpecStage::Find(g->groupID) != nullptr,
                row + engine::Format(": group {0} is not a stage", g->groupID));
        // The group may stay or rise but not fall: 10000, 10000, 20000 passes, and 20000, 10000
        // fails at the second row.
        p.Check(g->groupID >= lastGroup,
                row + ": steps of a stage must follow the steps of the stages before it");
        lastGroup = g->groupID;
        p.Check(g->progress > 0, row + ": the amount to reach must be positive");
        switch (g->quest_type) {
        case QUEST_TYPE::FARM:
        case QUEST_TYPE::SELL: {
            // A flag of 0 or less names no particular item, so there is no producer to look for
            // and the step's remaining checks are skipped.
            if (g->flag <= 0) break;
            auto producer = producers.find(g->flag);
            p.Check(producer != producers.end() && producer->second == g->groupID,
                    row + engine::Format(": item {0} is produced by no building of stage {1}", g->flag,
                                         g->groupID));
            p.Check(builtAny(producerOf[g->flag]),
                    row + ": the item's producer is not built by an earlier step");
            if (g->quest_type == QUEST_TYPE::SELL)
                p.Check(builtOfType(g->groupID, BUILDING_TYPE::Stall),
                        row + ": the farm stand is not built by an earlier step");
            break;
        }
        case QUEST_TYPE::BUILD: {
            const SpecBuilding* b = SpecBuilding::Find(g->flag);
            if (!b || b->stage != g->groupID) {
                p.Add(row +
                      engine::Format(": building {0} is not a building of stage {1}", g->flag, g->groupID));
                break;
            }
            auto it = levels.find(b->id);
            const int levelCount = it == levels.end() ? 0 : static_cast<int>(it->second.size());
            // Progress is the number of levels to be built, counted from 1, while levels count
            // from 0. A building with levels 0 to 2 takes steps up to 3, and a step of 1 asks for
            // level 0.
            if (g->progress > levelCount) {
                p.Add(row + engine::Format(": the building has only {0} levels", levelCount));
                break;
            }
            // The level asked for must be unlocked by the time the step is current.
            const SpecBuildingLevel* lv = it->second[g->progress - 1];
            // A guide condition equal to the step's own position passes: the level must be open
            // when the step becomes current, not before.
            if (lv->conditionType == CONDITION_TYPE::Guide)
                p.Check(lv->condition <= static_cast<int>(i),
                        row + engine::Format(": its level {0} unlocks only at guide position {1}", lv->level,
                                             lv->condition));
            if (lv->conditionType == CONDITION_TYPE::Building)
                p.Check(built.count(lv->condition) > 0,
                        row + engine::Format(": its level needs building {0}, which no earlier step builds",
                                             lv->condition));
            // Tested before the insert below, so that a step asking for level 2 or more cannot
            // count as its own earlier build.
            if (g->progress > 1)
                p.Check(built.count(b->id) > 0,
                        row + ": a level-up step needs an earlier step that builds the building");
            built.insert(b->id);
            break;
        }
        case QUEST_TYPE::INCOME:
            p.Check(g->flag == kMoneyId, row + ": income is counted in money (10000)");
            break;
        case QUEST_TYPE::UPGRADE: {
            const SpecUpgrade* up = SpecUpgrade::Find(g->flag);
            if (!up || up->groupID != g->groupID) {
                p.Add(row +
                      engine::Format(": upgrade {0} is not an upgrade of stage {1}", g->flag, g->groupID));
                break;
            }
            int count = 0;
            for (const auto* ul : SpecUpgradeLevel::GetList())
                count += ul->upgradeID == up->id;
            p.Check(g->progress <= count, row + engine::Format(": the upgrade has only {0} levels", count));
            p.Check(builtOfType(g->groupID, BUILDING_TYPE::Upgrade),
                    row + ": the upgrade office is not built by an earlier step");
            break;
        }
        case QUEST_TYPE::JEEP_TRADE: {
            const SpecBuilding* b = SpecBuilding::Find(g->flag);
            p.Check(
                b && b->stage == g->groupID && b->buildingType == BUILDING_TYPE::Truck,
                row + engine::Format(": building {0} is not a truck stop of stage {1}", g->flag, g->groupID));
            // The truck stop is looked up by its exact id, where the farm stand and the upgrade
            // office are looked up by type.
            p.Check(built.count(g->flag) > 0, row + ": the truck stop is not built by an earlier step");
            break;
        }
        }
    }
    EXPECT_TRUE(p.Empty()) << p.Report();
}

TEST_F(DataSetTest, UpgradesTreeAndLevelsAreComplete) {
    Problems p;
    std::map<int, std::vector<int>> upgradeLevels;
    for (const auto* ul : SpecUpgradeLevel::GetList()) {
        if (!SpecUpgrade::Find(ul->upgradeID))
            p.Add(Row("SpecUpgradeLevel", ul->id) +
                  engine::Format(": upgrade {0} is not in SpecUpgrade", ul->upgradeID));
        p.Check(ul->cost > 0, Row("SpecUpgradeLevel", ul->id) + ": the cost must be positive");
        // Kept in the order of the table and not sorted, because the check below wants the rows
        // themselves in order.
        upgradeLevels[ul->upgradeID].push_back(ul->level);
    }
    for (const auto* up : SpecUpgrade::GetList()) {
        const std::string row = Row("SpecUpgrade", up->id);
        p.Check(SpecStage::Find(up->groupID) != nullptr, row + ": the group must be a stage id");
        // An upgrade without rows gets an empty list here, which fails as not ordered. Levels 1,
        // 2, 4 stop at the third, where 3 is expected, and a sixth level is over the limit.
        const auto& lv = upgradeLevels[up->id];
        bool ordered = !lv.empty() && static_cast<int>(lv.size()) <= kMaxUpgradeLevels;
        for (size_t i = 0; ordered && i < lv.size(); ++i)
            ordered = lv[i] == static_cast<int>(i + 1);
        p.Check(ordered, row + engine::Format(": level rows must run 1, 2, ... in order, at most {0}",
                                              kMaxUpgradeLevels));
    }

    const auto& tree = SpecTree::GetList();
    for (size_t i = 0; i < tree.size(); ++i) {
        p.Check(tree[i]->id == static_cast<int>(i),
                Row("SpecTree", tree[i]->id) + engine::Format(": ids must equal positions; expected {0}", i));
        p.Check(tree[i]->cost > 0 && tree[i]->value > 0,
                Row("SpecTree", tree[i]->id) + ": value and cost must be positive");
    }

    // The tree button shows from the displayed level TREE_UNLOCK: the star levels
    // must reach it, and the first stage's buildings must give the experience.
    const SpecConfig* unlockRow = SpecConfig::Find("TREE_UNLOCK");
    ASSERT_NE(unlockRow, nullptr);
    // An unreadable value becomes 0 here, and the config test is the one that reports it.
    const int unlockLevel = engine::ParseInt(unlockRow->value).value_or(0);
    const auto& stars = SpecStarLevel::GetList();
    ASSERT_GE(static_cast<int>(stars.size()), unlockLevel - 1)
        << "SpecStarLevel has too few rows to reach TREE_UNLOCK";
    long long needed = 0, available = 0;
    // Display starts at level 1, so reaching level n takes n - 1 star rows: with a TREE_UNLOCK of
    // 3, rows 0 and 1 are added up. The experience on offer is the sum over all levels of stage
    // 10000's buildings.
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
    // All star levels count here, including those beyond TREE_UNLOCK.
    p.Check(totalStars >= tree.front()->cost,
            "SpecStarLevel: the levels never give enough stars for the first tree node");
    EXPECT_TRUE(p.Empty()) << p.Report();
}

TEST_F(DataSetTest, DemandCoversEveryProducerLevel) {
    Problems p;
    auto* specs = SpecDataManager::Instance();
    for (const auto& [buildingId, rows] : LevelsByBuilding()) {
        const SpecBuilding* b = SpecBuilding::Find(buildingId);
        if (!b || (b->buildingType != BUILDING_TYPE::Farm && b->buildingType != BUILDING_TYPE::Factory))
            continue;
        const SpecItem* item = specs->GetSpecItem(rows[0]->value1);
        // A product missing from SpecItem is reported by BuildingsAndTheirLevelsAgree, so it is
        // passed over here.
        if (!item) continue;
        for (const auto* lv : rows) {
            // The first row that matches the item and level is the one whose numbers are checked.
            // A range of 2 to 5 passes; 0 to 5 and 5 to 2 do not.
            const SpecItemRequire* found = nullptr;
            for (const auto* r : SpecItemRequire::GetList())
                if (r->itemType == item->itemType && r->level == lv->level) {
                    found = r;
                    break;
                }
            if (!found) {
                p.Add(engine::Format("SpecItemRequire has no row for {0} at level {1} (building {2})",
                                     item->itemType, lv->level, b->id));
                continue;
            }
            p.Check(found->minRequirement >= 1 && found->minRequirement <= found->maxRequirement &&
                        found->weight > 0,
                    Row("SpecItemRequire", found->id) + ": needs 1 <= min <= max and a positive weight");
        }
    }
    EXPECT_TRUE(p.Empty()) << p.Report();
}

TEST_F(DataSetTest, ShopIdsAreLowerCase) {
    for (const auto* s : SpecShop::GetList()) {
        EXPECT_FALSE(s->packageID.empty()) << Row("SpecShop", s->id);
        // Compares the id with its own lower-case form, so a single capital ASCII letter is enough
        // to fail.
        EXPECT_EQ(s->packageID, engine::ToLowerAscii(s->packageID)) << Row("SpecShop", s->id);
        EXPECT_GT(s->amount, 0) << Row("SpecShop", s->id);
    }
}

TEST_F(DataSetTest, EveryLookedUpTextHasARowThatFormats) {
    Problems p;
    auto has = [](const std::string& key) { return SpecLocalize::Localize::Find(key) != nullptr; };
    // Formatting trouble is recognised by an error in the log, so the log is emptied first and
    // searched afterwards. The callers test has(key) first, and && then skips the formatting of a
    // key with no row.
    auto formats = [](const std::string& key, int args) {
        engine::Log::ClearCaptured();
        if (args == 1)
            Localize::GetStringFormat(key, "x");
        else
            Localize::GetStringFormat(key, "<color=green>x</color>", 3);
        return !engine::Log::Contains("[Localize]", engine::LogLevel::Error);
    };
    // The keys are made from the enum's names, for example QUEST_SELL, so a new quest type needs a
    // text row as well.
    for (const auto& e : engine::EnumEntries<QUEST_TYPE>()) {
        const std::string key = engine::Format("QUEST_{0}", e.value);
        p.Check(has(key) && formats(key, 2), "Localize: no row " + key + " with {0} and {1}");
    }
    for (const auto& e : engine::EnumEntries<PARAMETER_TYPE>()) {
        // Each parameter needs two rows: one named after it, and one with Desc_ before the name.
        for (const std::string& key : {engine::Format("Desc_{0}", e.value), std::string(e.name)})
            p.Check(has(key) && formats(key, 1), "Localize: no row " + key + " with {0}");
    }
    for (const auto* b : SpecBuilding::GetList())
        p.Check(has(b->nameKey),
                Row("SpecBuilding", b->id) + ": name key " + b->nameKey + " has no Localize row");
    for (const auto* i : SpecItem::GetList())
        p.Check(has(i->nameKey),
                Row("SpecItem", i->id) + ": name key " + i->nameKey + " has no Localize row");
    for (const auto* prm : SpecParameter::GetList())
        p.Check(has(prm->nameKey),
                Row("SpecParameter", prm->id) + ": name key " + prm->nameKey + " has no Localize row");
    for (const auto* row : SpecLocalize::Localize::GetList())
        p.Check(!row->en.empty(), "Localize row " + row->id + ": the English text is empty");
    EXPECT_TRUE(p.Empty()) << p.Report();

    // The second argument comes out first, so the text row decides the order of the words, and the
    // colour tags pass through unchanged.
    EXPECT_EQ(Localize::GetStringFormat("QUEST_SELL", "<color=green>Tomato</color>", 20),
              "Sell 20 <color=green>Tomato</color>");
}
