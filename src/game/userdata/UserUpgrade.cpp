/*
 * Turns bought levels into sums per parameter type, for money upgrades and for the star-bought
 * tree. An upgrade record stores its id, level and flags; UpdateSpec re-attaches the table rows
 * whenever the level changes, and the cost, the max-level test and the sums read those rows. A
 * purchase runs in a fixed order: refuse at the end of the table, take the currency, raise the
 * level, rebuild the sums from zero, then notify. UserUpgrade also caches pointers to its records,
 * and Initialize empties those caches before it adds records.
 */
#include "game/userdata/UserUpgrade.hpp"

#include <algorithm>
#include <cstdint>

#include "game/specdata/SpecTree.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/IGuidePointer.hpp"
#include "game/userdata/IWorkerUpgrades.hpp"
#include "game/userdata/UserDataContainer.hpp"

namespace game {

void Upgrade::Initialize(const SpecUpgrade& row) {
    ID = row.id;
    Level = 0;
    UpdateSpec();
}

// Level 0 takes the upgrade's first row in table order as SpecLevel, so an unbought upgrade still
// has a price. With rows for levels 1 to 3, level 0 gives current 1 and next 1, level 2 gives 2
// and 3, and level 3 has no next row and so is the maximum. An id without level rows counts as
// maximum too.
void Upgrade::UpdateSpec() {
    Spec = SpecUpgrade::Find(ID);
    SpecLevel = nullptr;
    SpecNextLevel = nullptr;
    for (const SpecUpgradeLevel* row : SpecUpgradeLevel::GetList()) {
        if (row->upgradeID != ID) continue;
        if (!SpecLevel && (Level <= 0 || row->level == Level)) SpecLevel = row;
        if (!SpecNextLevel && row->level == Level + 1) SpecNextLevel = row;
    }
    IsMaxLevelFlag = SpecNextLevel == nullptr;
}

int Upgrade::SoundLevel(const Upgrade& record, int level) {
    return SaveCheck::LevelOfRows(level, SpecUpgradeLevel::GetList(),
                                  [&](const SpecUpgradeLevel& row) { return row.upgradeID == record.ID; });
}

void Upgrade::LevelUp() {
    if (IsMaxLevel()) return;
    ++Level;
    IsOpen = true;
    UpdateSpec();
}

int Upgrade::GetCost() const {
    if (IsMaxLevel()) return 0;
    // A row's cost is the price of reaching that level: a closed upgrade pays its first row, an
    // open one at level 1 pays row 2.
    const SpecUpgradeLevel* row = IsOpen ? SpecNextLevel : SpecLevel;
    return row ? row->cost : 0;
}

int UserTree::SoundTreeLevel(const UserTree&, int level) {
    // -1 (nothing bought) up to the last node's index.
    return SaveCheck::IndexOfRows(level, -1, SpecTree::GetList().size());
}

void UserUpgrade::Initialize() {
    ParameterDataBase::Initialize();
    _cache.Clear();
    _groups.Clear();
    AppendMissingRecords(Upgrades, SpecUpgrade::GetList());
    CalculateParam();
}

Upgrade* UserUpgrade::GetUpgrade(int id) {
    return _cache.TryGetValue(id, [&]() -> Upgrade* {
        // The pointers found here can be kept because appending to a deque does not move its
        // elements.
        for (Upgrade& u : Upgrades)
            if (u.ID == id) return &u;
        return nullptr;
    });
}

const std::vector<Upgrade*>& UserUpgrade::GetUpgradeGroup(int groupId) {
    return *_groups.TryGetValue(groupId, [&] {
        auto list = std::make_shared<std::vector<Upgrade*>>();
        for (Upgrade& u : Upgrades)
            if (u.Spec && u.Spec->groupID == groupId) list->push_back(&u);
        return list;
    });
}

void UserUpgrade::CalculateParam() {
    ParamContainer.Clear();
    // The stage is read at the time of the call, so the sums must be rebuilt when the current
    // stage changes.
    for (Upgrade* u : GetUpgradeGroup(_owner->Stage.CurrentStageID))
        if (u->IsOpen && u->Spec && u->SpecLevel)
            ParamContainer[u->Spec->parameterType] += u->SpecLevel->value;
    OnCalculate.Emit();
}

bool UserUpgrade::TryUpgrade(Upgrade& record, bool free) {
    // Buying past the last level would pay nothing and still count as a
    // purchase (guide progress, notifications); it is refused instead.
    if (record.IsMaxLevel()) return false;
    // Payment is the last check, and the cost must be read before LevelUp moves on to the next
    // row.
    if (!free && !_owner->Currency.TryConsume(CURRENCY_TYPE::MONEY, record.GetCost())) return false;
    record.LevelUp();
    record.IsAdDisable = free;
    CalculateParam();
    OnUpgrade(record);
    Upward<IGuidePointer>().Progress(*_owner, QUEST_TYPE::UPGRADE, record.ID, 1);
    SystemManager::Notify(EVENT_TYPE::UPGRADE);
    return true;
}

void UserUpgrade::OnUpgrade(const Upgrade& record) {
    if (!record.Spec) return;
    switch (record.Spec->parameterType) {
    case PARAMETER_TYPE::EMPLOYEE_STRENGTH:
    case PARAMETER_TYPE::EMPLOYEE_SPEED:
    case PARAMETER_TYPE::EMPLOYEE_LEVEL_0:
    case PARAMETER_TYPE::EMPLOYEE_LEVEL_1:
    case PARAMETER_TYPE::EMPLOYEE_LEVEL_2:
        Upward<IWorkerUpgrades>().OnWorkerUpgrade(record.ID);
        break;
    default:
        break;
    }
}

void UserTree::Initialize() {
    ParameterDataBase::Initialize();
    CalculateParam();
}

void UserTree::CalculateParam() {
    ParamContainer.Clear();
    const auto& rows = SpecTree::GetList();
    // TreeLevel is an index, not a count: 2 adds rows 0, 1 and 2, and -1 adds none.
    for (int i = 0; i < static_cast<int>(rows.size()) && i <= TreeLevel; ++i)
        ParamContainer[rows[i]->parameterType] += rows[i]->value;
    OnCalculate.Emit();
}

bool UserTree::TryPurchase() {
    const auto& rows = SpecTree::GetList();
    // A stored level below -1 counts, as in the sums, as nothing bought: the
    // next node is the first, never a row before it.
    const int64_t next = std::max<int64_t>(int64_t{TreeLevel} + 1, 0);
    if (next >= static_cast<int64_t>(rows.size())) return false;
    if (!_owner->Currency.TryConsume(CURRENCY_TYPE::STAR, rows[static_cast<size_t>(next)]->cost))
        return false;
    TreeLevel = static_cast<int>(next);
    CalculateParam();
    SystemManager::Notify(EVENT_TYPE::TREE);
    return true;
}

} // namespace game
