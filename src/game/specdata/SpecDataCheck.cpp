/*
 * Cross-checks the loaded tables and collects what does not fit into one DataProblems. Check first
 * builds an Index of level rows and item producers, then passes it to the checks that need it, so
 * the tables must be loaded beforehand. The checks carry on after reporting a problem, and where a
 * lookup has failed they leave out the tests that depend on it. Missing texts are only warnings;
 * the other findings are stops. The guide check differs from the rest in that it walks its rows in
 * order and remembers what earlier steps have built.
 */
#include "game/specdata/SpecDataCheck.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/text/EnumNames.hpp"
#include "engine/text/Format.hpp"
#include "game/specdata/SpecTables.hpp"

namespace game {
namespace {

// The money an INCOME step counts in.
constexpr int kMoneyId = 10000;
// Upgrades have levels 1 to 5 at most (the upgrade popup's pips).
constexpr int kMaxUpgradeLevels = 5;

// "resource SpecData (<path>) sheet SpecGuide, column 3 'flag:int', row 12".
template <class T> std::string At(const T& row, std::string_view field) {
    return T::CellPlace(field, row);
}

// For these two types value1 of a level row is the item made, which is why the index and the item
// checks read value1 only after this test.
bool IsProducer(BUILDING_TYPE type) {
    return type == BUILDING_TYPE::Farm || type == BUILDING_TYPE::Factory;
}

// What the checks look up more than once.
struct Index {
    // Level rows by building, in level order.
    std::map<int, std::vector<const SpecBuildingLevel*>> levels;
    // The stage whose farm or factory makes an item (value1), by item id.
    std::map<int, int> producerStage;
    // The producing buildings of an item, by item id.
    std::map<int, std::set<int>> producers;

    // The index borrows row pointers from the tables and copies no rows, so it must not outlive
    // them. Level rows of an unknown building are grouped too; users of levels look the building
    // up again and skip such groups.
    Index() {
        for (const SpecBuildingLevel* lv : SpecBuildingLevel::GetList())
            levels[lv->buildingID].push_back(lv);
        // The sort is stable, so rows sharing a level keep their file order and a duplicate is
        // reported at the later row.
        for (auto& [id, rows] : levels)
            std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->level < b->level; });
        for (const SpecBuildingLevel* lv : SpecBuildingLevel::GetList()) {
            const SpecBuilding* b = SpecBuilding::Find(lv->buildingID);
            if (!b || !IsProducer(b->buildingType)) continue;
            // emplace keeps the first stage seen for an item, in file order, and ignores later
            // ones. Both maps are filled together, so an item found in producerStage also has an
            // entry in producers.
            producerStage.emplace(lv->value1, b->stage);
            // A set, because a building with several level rows names the same item again on each
            // of them.
            producers[lv->value1].insert(b->id);
        }
    }
    // Counts rows, not the highest level: levels 0, 1 and 2 give 3. A building without rows gives
    // 0, with no entry added to the map.
    int LevelCount(int buildingId) const {
        auto it = levels.find(buildingId);
        return it == levels.end() ? 0 : static_cast<int>(it->second.size());
    }
};

// An unknown building gives -1, so a single comparison with a stage id of 0 or above rejects both
// a missing building and one of another stage.
int StageOf(int buildingId) {
    const SpecBuilding* b = SpecBuilding::Find(buildingId);
    return b ? b->stage : -1;
}

// Works in both directions: first that a building points to an existing stage and has level rows,
// then that a stage owns the two special buildings it needs.
void CheckBuildings(DataProblems& p, const Index& index) {
    for (const SpecBuilding* b : SpecBuilding::GetList()) {
        if (!(SpecStage::Find(b->stage) != nullptr))
            p.Stop(At(*b, "stage") + engine::Format(": stage {0} is not in SpecStage", b->stage));
        if (!index.LevelCount(b->id))
            p.Stop(At(*b, "id") +
                   engine::Format(": building {0} has no level rows in SpecBuildingLevel", b->id));
    }
    // The comparisons add 1 or 0 to the counters. A stage with two Stall buildings and no Upgrade
    // building gets two problems, one saying it has 2 and one saying it has 0.
    for (const SpecStage* stage : SpecStage::GetList()) {
        int stalls = 0, offices = 0;
        for (const SpecBuilding* b : SpecBuilding::GetList()) {
            if (b->stage != stage->id) continue;
            stalls += b->buildingType == BUILDING_TYPE::Stall;
            offices += b->buildingType == BUILDING_TYPE::Upgrade;
        }
        if (!(stalls == 1))
            p.Stop(At(*stage, "id") + engine::Format(": stage {0} needs exactly one farm stand (SpecBuilding "
                                                     "buildingType Stall), and has {1}",
                                                     stage->id, stalls));
        if (!(offices == 1))
            p.Stop(At(*stage, "id") +
                   engine::Format(": stage {0} needs exactly one upgrade office (SpecBuilding "
                                  "buildingType Upgrade), and has {1}",
                                  stage->id, offices));
    }
}

// Checks one level row against its building, which the caller has already found. The unlock
// condition comes first, since it applies to any building type; what the value columns must hold
// then depends on the type.
void CheckLevel(DataProblems& p, const Index& index, const SpecBuilding& b, const SpecBuildingLevel& lv) {
    switch (lv.conditionType) {
    case CONDITION_TYPE::Building:
        if (!(StageOf(lv.condition) == b.stage))
            p.Stop(At(lv, "condition") +
                   engine::Format(": the condition's building {0} is not a building of stage "
                                  "{1} in SpecBuilding",
                                  lv.condition, b.stage));
        break;
    case CONDITION_TYPE::Guide: {
        const auto& guide = SpecGuide::GetList();
        // The range test must stay in front of the indexing, as it keeps a bad position from
        // reading outside the list. With 10 guide steps, positions 0 to 9 are accepted if the step
        // there belongs to this building's stage.
        if (!(lv.condition >= 0 && lv.condition < static_cast<int>(guide.size()) &&
              guide[lv.condition]->groupID == b.stage))
            p.Stop(At(lv, "condition") +
                   engine::Format(": the condition's guide position {0} is not a step of "
                                  "stage {1} in SpecGuide",
                                  lv.condition, b.stage));
        break;
    }
    case CONDITION_TYPE::None:
        break;
    }
    // field has to be the sheet's column name, because At uses it to name the cell; what is only
    // wording for the message.
    auto item = [&](int id, const char* field, const char* what) {
        if (!(SpecItem::Find(id) != nullptr))
            p.Stop(At(lv, field) + engine::Format(": the {0} {1} is not in SpecItem", what, id));
    };
    auto positive = [&](int value, const char* field, const char* what) {
        if (!(value > 0)) p.Stop(At(lv, field) + engine::Format(": the {0} must be above 0", what));
    };
    switch (b.buildingType) {
    case BUILDING_TYPE::Farm:
        item(lv.value1, "value1", "crop item");
        positive(lv.value2, "value2", "growth time");
        positive(lv.value5, "value5", "output stack limit");
        break;
    case BUILDING_TYPE::Factory: {
        item(lv.value1, "value1", "product item");
        item(lv.value2, "value2", "input item");
        // It is not enough that the input item exists: a farm or factory of the same stage must
        // make it, or the factory could not be supplied there. The lookup goes through the index,
        // so the producer's row may stand anywhere in the sheet.
        auto producer = index.producerStage.find(lv.value2);
        if (!(producer != index.producerStage.end() && producer->second == b.stage))
            p.Stop(At(lv, "value2") +
                   engine::Format(": the input item {0} is made by no farm or factory of stage {1}",
                                  lv.value2, b.stage));
        positive(lv.value3, "value3", "input amount per product");
        positive(lv.value4, "value4", "production time");
        positive(lv.value5, "value5", "output stack limit");
        break;
    }
    case BUILDING_TYPE::Employee: {
        // A worker building does not name its grades directly. value1 leads to an upgrade, and the
        // value of that upgrade's level rows is the SpecEmployee id of a grade.
        const SpecUpgrade* up = SpecUpgrade::Find(lv.value1);
        if (!up) {
            p.Stop(At(lv, "value1") +
                   engine::Format(": the worker's upgrade {0} is not in SpecUpgrade", lv.value1));
            // Without the upgrade there is no group to compare and there are no grades to follow,
            // so the case ends here.
            break;
        }
        if (!(up->groupID == b.stage))
            p.Stop(At(lv, "value1") +
                   engine::Format(": the worker's upgrade {0} belongs to group {1}, not to stage {2}", up->id,
                                  up->groupID, b.stage));
        // Without the grades (a bad cell emptied them) workers keep their base grade.
        if (!SpecEmployee::EmptiedBy().empty()) break;
        // Problems found here are placed at the SpecUpgradeLevel row that names the grade, not at
        // the building level that led to it.
        for (const SpecUpgradeLevel* ul : SpecUpgradeLevel::GetList())
            if (ul->upgradeID == up->id)
                if (!(SpecEmployee::Find(ul->value) != nullptr))
                    p.Stop(At(*ul, "value") +
                           engine::Format(": the worker grade {0} of worker upgrade {1} is not in "
                                          "SpecEmployee",
                                          ul->value, up->id));
        break;
    }
    case BUILDING_TYPE::Truck:
        positive(lv.value1, "value1", "time between trucks");
        break;
    default:
        break;
    }
}

// Rows of an unknown building are reported in a first pass over the table; the second pass goes
// building by building and skips those groups, so they are not judged against a type they do not
// have.
void CheckLevels(DataProblems& p, const Index& index) {
    for (const SpecBuildingLevel* lv : SpecBuildingLevel::GetList())
        if (!(SpecBuilding::Find(lv->buildingID) != nullptr))
            p.Stop(At(*lv, "buildingID") +
                   engine::Format(": building {0} is not in SpecBuilding", lv->buildingID));
    for (const auto& [id, rows] : index.levels) {
        const SpecBuilding* b = SpecBuilding::Find(id);
        if (!b) continue;
        for (size_t i = 0; i < rows.size(); ++i) {
            const SpecBuildingLevel& lv = *rows[i];
            // The rows are sorted, so position and level must match. Levels 0, 1, 3 report the
            // last row, where 2 was expected; levels 0, 1, 1, 2 report the second 1 and also the
            // 2, which has moved to position 3.
            if (!(lv.level == static_cast<int>(i)))
                p.Stop(At(lv, "level") +
                       engine::Format(": the levels of building {0} must run 0, 1, 2 ... once each; "
                                      "level {1} was expected here",
                                      id, i));
            CheckLevel(p, index, *b, lv);
            // The item checks take the product from the first row alone, which stands for the
            // whole building only as long as this rule holds.
            if (IsProducer(b->buildingType))
                if (!(lv.value1 == rows[0]->value1))
                    p.Stop(At(lv, "value1") +
                           engine::Format(": building {0} makes item {1} at level 0 and must keep it "
                                          "at every level",
                                          id, rows[0]->value1));
        }
    }
}

// Gathers the item types that occur while checking ids and prices, then compares them with the
// enum's entries. A type without a row has no cell to point to, so that message names just the
// sheet.
void CheckItems(DataProblems& p, const Index& index) {
    std::set<ITEM_TYPE> typed;
    for (const SpecItem* item : SpecItem::GetList()) {
        typed.insert(item->itemType);
        if (!(item->id > 0)) p.Stop(At(*item, "id") + ": an item id must be above 0");
        if (!(item->price > 0)) p.Stop(At(*item, "price") + ": the price must be above 0");
    }
    for (const auto& e : engine::EnumEntries<ITEM_TYPE>())
        if (!(typed.count(e.value) > 0))
            p.Stop(engine::Format("{0} sheet SpecItem: the item type {1} has no row",
                                  SheetLoader::ResourceLabel("SpecData"), e.value));
    // Customers ask for every good at the level of the building that makes it.
    for (const auto& [id, rows] : index.levels) {
        const SpecBuilding* b = SpecBuilding::Find(id);
        if (!b || !IsProducer(b->buildingType)) continue;
        // The groups in the index are never empty, so rows[0] exists. An unknown product is
        // skipped here because CheckLevel has already reported it.
        const SpecItem* item = SpecItem::Find(rows[0]->value1);
        if (!item) continue;
        for (const SpecBuildingLevel* lv : rows) {
            const SpecItemRequire* found = nullptr;
            // Demand rows are matched by item type and level, not by item id. The first match in
            // file order is the one whose sizes and weight are checked.
            for (const SpecItemRequire* r : SpecItemRequire::GetList())
                if (r->itemType == item->itemType && r->level == lv->level) {
                    found = r;
                    break;
                }
            if (!found) {
                p.Stop(At(*lv, "level") +
                       engine::Format(
                           ": building {0} makes {1} at level {2}, and SpecItemRequire has no demand row "
                           "for {1} at level {2}",
                           id, item->itemType, lv->level));
                continue;
            }
            // A minimum of 2 with a maximum of 5 passes, as does 3 with 3; 0 with 5 and 4 with 2
            // are both reported.
            if (!(found->minRequirement >= 1 && found->minRequirement <= found->maxRequirement))
                p.Stop(At(*found, "minRequirement") + ": the order sizes must run 1 <= minRequirement <= "
                                                      "maxRequirement");
            if (!(found->weight > 0)) p.Stop(At(*found, "weight") + ": the weight must be above 0");
        }
    }
}

// Plays the guide through from the first step to the last. built holds the buildings of the BUILD
// steps passed so far, so a target must be built by an earlier step and not merely exist in the
// sheets. A BUILD step that breaks off on a bad target adds nothing, and later steps relying on
// that building are then reported as well.
void CheckGuide(DataProblems& p, const Index& index) {
    const auto& guide = SpecGuide::GetList();
    std::set<int> built;
    // One building is enough: if two farms make an item, a step asking for it passes once either
    // has been built.
    auto builtAny = [&](const std::set<int>& ids) {
        return std::any_of(ids.begin(), ids.end(), [&](int id) { return built.count(id) > 0; });
    };
    // Takes the stage as well as the type, so a farm stand or office built in an earlier stage
    // does not count for this one.
    auto builtOfType = [&](int stage, BUILDING_TYPE type) {
        return std::any_of(built.begin(), built.end(), [&](int id) {
            const SpecBuilding* b = SpecBuilding::Find(id);
            return b && b->stage == stage && b->buildingType == type;
        });
    };
    int lastGroup = 0;
    for (size_t i = 0; i < guide.size(); ++i) {
        const SpecGuide& g = *guide[i];
        // Prepared once per step, as most problems below start with the same cell followed by the
        // quest type and its target.
        const std::string flag = At(g, "flag") + engine::Format(" ({0} {1})", g.quest_type, g.flag);
        if (!(g.id == static_cast<int>(i)))
            p.Stop(At(g, "id") +
                   engine::Format(": guide ids must equal their positions; {0} was expected", i));
        if (!(SpecStage::Find(g.groupID) != nullptr))
            p.Stop(At(g, "groupID") +
                   engine::Format(": the group {0} is not a stage in SpecStage", g.groupID));
        if (!(g.groupID >= lastGroup))
            p.Stop(At(g, "groupID") + ": the steps of a stage must follow those of the stages before it");
        // Keeps the highest group so far, not the last one. For groups 1, 2, 1, 2 only the third
        // step is reported; storing the 1 would let a further step of group 1 pass.
        lastGroup = std::max(lastGroup, g.groupID);
        if (!(g.progress > 0)) p.Stop(At(g, "progress") + ": the amount to reach must be above 0");
        switch (g.quest_type) {
        case QUEST_TYPE::FARM:
        case QUEST_TYPE::SELL: {
            // Without a named item there is no producer to look for, so the case ends before the
            // tests below.
            if (g.flag <= 0) break; // any item
            auto producer = index.producerStage.find(g.flag);
            if (producer == index.producerStage.end() || producer->second != g.groupID) {
                p.Stop(flag + engine::Format(": item {0} is made by no farm or factory of stage {1}", g.flag,
                                             g.groupID));
                break;
            }
            // at cannot miss here, since the item was found in producerStage and the index fills
            // both maps for the same rows.
            if (!(builtAny(index.producers.at(g.flag))))
                p.Stop(flag + ": no earlier step builds the building that makes the item");
            if (g.quest_type == QUEST_TYPE::SELL)
                if (!(builtOfType(g.groupID, BUILDING_TYPE::Stall)))
                    p.Stop(flag + ": no earlier step builds the farm stand");
            break;
        }
        case QUEST_TYPE::BUILD: {
            const SpecBuilding* b = SpecBuilding::Find(g.flag);
            if (!b || b->stage != g.groupID) {
                p.Stop(flag + engine::Format(": building {0} is not a building of stage {1} in SpecBuilding",
                                             g.flag, g.groupID));
                break;
            }
            // progress is a number of levels while levels count from 0, so progress 1 means
            // building it at level 0 and progress 3 means reaching level 2, held in the third row.
            const int levels = index.LevelCount(b->id);
            if (g.progress > levels) {
                p.Stop(At(g, "progress") +
                       engine::Format(": building {0} has only {1} levels", b->id, levels));
                break;
            }
            // The level asked for must be open to buy by the time the step is current.
            const SpecBuildingLevel& lv = *index.levels.at(b->id)[g.progress - 1];
            // The step's own position is allowed: at step 7 a level that opens at position 7 is
            // fine, while one that opens at 8 could not be bought in time and would leave the
            // guide stuck.
            if (lv.conditionType == CONDITION_TYPE::Guide)
                if (!(lv.condition <= static_cast<int>(i)))
                    p.Stop(flag +
                           engine::Format(": the building's level {0} opens only at guide position {1}",
                                          lv.level, lv.condition));
            // The building named by the condition must come from an earlier step, because the
            // current one is added to built only at the end of this case.
            if (lv.conditionType == CONDITION_TYPE::Building)
                if (!(built.count(lv.condition) > 0))
                    p.Stop(flag +
                           engine::Format(": the building's level {0} needs building {1}, which no earlier "
                                          "step builds",
                                          lv.level, lv.condition));
            if (g.progress > 1)
                if (!(built.count(b->id) > 0))
                    p.Stop(flag + ": a level-up step needs an earlier step that builds it");
            // Added after the tests, so that a step cannot meet its own requirements. A later
            // level-up step adds the same id again, which a set ignores.
            built.insert(b->id);
            break;
        }
        case QUEST_TYPE::INCOME:
            // A flag of 0 or below names no currency and is accepted; any other flag must be the
            // money id.
            if (!(g.flag <= 0 || g.flag == kMoneyId))
                p.Stop(flag + engine::Format(": income is counted in money ({0})", kMoneyId));
            break;
        case QUEST_TYPE::UPGRADE: {
            const SpecUpgrade* up = SpecUpgrade::Find(g.flag);
            if (!up || up->groupID != g.groupID) {
                p.Stop(flag + engine::Format(": upgrade {0} is not an upgrade of stage {1} in SpecUpgrade",
                                             g.flag, g.groupID));
                break;
            }
            // Adds 1 for each level row of this upgrade. With 5 rows, a step may ask for progress
            // 5 but not 6.
            int count = 0;
            for (const SpecUpgradeLevel* ul : SpecUpgradeLevel::GetList())
                count += ul->upgradeID == up->id;
            if (!(g.progress <= count))
                p.Stop(At(g, "progress") +
                       engine::Format(": upgrade {0} has only {1} levels", up->id, count));
            // Upgrades are bought at the office, so it has to be built in this stage before the
            // step comes up.
            if (!(builtOfType(g.groupID, BUILDING_TYPE::Upgrade)))
                p.Stop(flag + ": no earlier step builds the upgrade office");
            break;
        }
        case QUEST_TYPE::JEEP_TRADE: {
            const SpecBuilding* b = SpecBuilding::Find(g.flag);
            // The type is tested along with the stage, since a farm's id would be a valid building
            // and still no truck stop.
            if (!b || b->stage != g.groupID || b->buildingType != BUILDING_TYPE::Truck) {
                p.Stop(flag +
                       engine::Format(": building {0} is not a truck stop of stage {1} in SpecBuilding",
                                      g.flag, g.groupID));
                break;
            }
            if (!(built.count(g.flag) > 0)) p.Stop(flag + ": no earlier step builds the truck stop");
            break;
        }
        }
    }
}

// Groups the level rows by upgrade first, then checks each group. Rows of an unknown upgrade are
// reported and left out, so their cost is not checked.
void CheckUpgrades(DataProblems& p) {
    std::map<int, std::vector<const SpecUpgradeLevel*>> levels;
    for (const SpecUpgradeLevel* ul : SpecUpgradeLevel::GetList()) {
        if (!SpecUpgrade::Find(ul->upgradeID)) {
            p.Stop(At(*ul, "upgradeID") +
                   engine::Format(": upgrade {0} is not in SpecUpgrade", ul->upgradeID));
            continue;
        }
        if (!(ul->cost > 0)) p.Stop(At(*ul, "cost") + ": the cost must be above 0");
        levels[ul->upgradeID].push_back(ul);
    }
    for (const SpecUpgrade* up : SpecUpgrade::GetList()) {
        if (!(SpecStage::Find(up->groupID) != nullptr))
            p.Stop(At(*up, "groupID") +
                   engine::Format(": the group {0} is not a stage in SpecStage", up->groupID));
        // The map's operator[] adds an empty list for an upgrade without level rows, which the
        // count test below then reports as 0.
        const auto& rows = levels[up->id];
        if (rows.empty() || rows.size() > kMaxUpgradeLevels) {
            p.Stop(At(*up, "id") +
                   engine::Format(": upgrade {0} needs 1 to {1} level rows in SpecUpgradeLevel, and "
                                  "has {2}",
                                  up->id, kMaxUpgradeLevels, rows.size()));
            continue;
        }
        // Unlike the building levels, these start at 1 and are not sorted first, so the order in
        // the sheet counts: rows with levels 2, 1 are both reported, although no level is missing.
        for (size_t i = 0; i < rows.size(); ++i)
            if (!(rows[i]->level == static_cast<int>(i + 1)))
                p.Stop(At(*rows[i], "level") +
                       engine::Format(": the levels of upgrade {0} must run 1, 2, ... in "
                                      "order; level {1} was expected here",
                                      up->id, i + 1));
    }
}

// Covers three tables that refer to no other sheet: parameters must cover the enum, tree ids must
// match their positions from 0 up, and costs in the tree and star levels must be above 0.
void CheckParametersAndTree(DataProblems& p) {
    std::set<PARAMETER_TYPE> found;
    for (const SpecParameter* row : SpecParameter::GetList())
        found.insert(row->parameter);
    for (const auto& e : engine::EnumEntries<PARAMETER_TYPE>())
        if (!(found.count(e.value) > 0))
            p.Stop(engine::Format("{0} sheet SpecParameter: the parameter {1} has no row",
                                  SheetLoader::ResourceLabel("SpecData"), e.value));
    const auto& tree = SpecTree::GetList();
    for (size_t i = 0; i < tree.size(); ++i) {
        if (!(tree[i]->id == static_cast<int>(i)))
            p.Stop(At(*tree[i], "id") +
                   engine::Format(": tree ids must equal their positions; {0} was expected", i));
        if (!(tree[i]->cost > 0)) p.Stop(At(*tree[i], "cost") + ": the cost must be above 0");
    }
    for (const SpecStarLevel* level : SpecStarLevel::GetList())
        if (!(level->cost > 0))
            p.Stop(At(*level, "cost") + ": the experience to leave a level must be above 0");
}

// The scene name must follow from the id, so stage 2 has to name Farm_2; a different name is a
// stop even if such a scene exists.
void CheckStages(DataProblems& p) {
    for (const SpecStage* stage : SpecStage::GetList())
        if (!(stage->sceneName == engine::Format("Farm_{0}", stage->id)))
            p.Stop(At(*stage, "sceneName") +
                   engine::Format(": the scene of stage {0} must be Farm_{0} (the game "
                                  "enters a saved stage by that name)",
                                  stage->id));
}

// Texts the game asks for: a missing one shows its key, and the game goes on.
void CheckTexts(DataProblems& p) {
    const std::string localize = SheetLoader::ResourceLabel("SpecLocalize") + " sheet Localize";
    auto has = [](const std::string& key) { return SpecLocalize::Localize::Find(key) != nullptr; };
    // Used for keys that a sheet cell holds, so the warning can point to that cell. Keys put
    // together in code, further down, have no cell and name the localisation sheet instead.
    auto named = [&](const std::string& where, const std::string& key) {
        if (!has(key))
            p.Warn(where + ": the text " + key + " is not in " + localize +
                   "; the game shows the key instead");
    };
    for (const SpecBuilding* b : SpecBuilding::GetList())
        named(At(*b, "nameKey"), b->nameKey);
    for (const SpecItem* i : SpecItem::GetList())
        named(At(*i, "nameKey"), i->nameKey);
    for (const SpecParameter* prm : SpecParameter::GetList())
        named(At(*prm, "nameKey"), prm->nameKey);
    for (const auto& e : engine::EnumEntries<QUEST_TYPE>()) {
        const std::string key = engine::Format("QUEST_{0}", e.value);
        if (!has(key))
            p.Warn(localize + ": the guide's text " + key + " is missing; the game shows the key instead");
    }
    // A parameter needs two texts: its description, under the key starting with Desc_, and its
    // name, under the bare enum name. The nameKey of its SpecParameter row is checked separately
    // above.
    for (const auto& e : engine::EnumEntries<PARAMETER_TYPE>())
        for (const std::string& key : {engine::Format("Desc_{0}", e.value), std::string(e.name)})
            if (!has(key))
                p.Warn(localize + ": the upgrade and tree popups' text " + key +
                       " is missing; the game shows the key instead");
}

} // namespace

// The index is built once, after loading, and shared read-only by the four checks that take it. A
// change to the tables during this call would leave its pointers and counts out of date.
void SpecDataCheck::Check(DataProblems& problems) {
    const Index index;
    CheckStages(problems);
    CheckBuildings(problems, index);
    CheckLevels(problems, index);
    CheckItems(problems, index);
    CheckGuide(problems, index);
    CheckUpgrades(problems);
    CheckParametersAndTree(problems);
    CheckTexts(problems);
}

} // namespace game
