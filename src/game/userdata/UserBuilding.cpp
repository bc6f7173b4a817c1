/*
 * Keeps building records in step with the building tables and carries out the build operation. A
 * record saves its id and level, and UpdateSpec derives the row pointers and the last-level flag
 * from them, so it has to run after either changes. TryBuild finds the record through the cache,
 * lets OnBuild advance it, then reports guide progress and awards experience from the refreshed
 * rows.
 */
#include "game/userdata/UserBuilding.hpp"

#include "engine/text/Format.hpp"
#include "game/specdata/SpecBuildingLevel.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/IGuidePointer.hpp"
#include "game/userdata/UserDataContainer.hpp"

namespace game {

void BuildingData::Initialize(const SpecBuilding& row) {
    ID = row.id;
    Level = 0;
    UpdateSpec();
}

// The rows come from the tables alone, so a record reads from a save without
// a game world (and without making a table manager in one that has none).
void BuildingData::UpdateSpec() {
    Spec = SpecDataManager::GetSpecBuilding(ID);
    SpecLevel = SpecDataManager::GetSpecBuildingLevel(ID, Level);
    // With rows for levels 0 to 4, level 4 looks up 5, gets null and so counts as the last.
    SpecNextLevel = SpecDataManager::GetSpecBuildingLevel(ID, Level + 1);
    IsLastLevel = SpecNextLevel == nullptr;
}

int BuildingData::SoundLevel(const BuildingData& record, int level, SaveCheck::Context& context) {
    // Without a positive id of its own, the record is checked against the level rows of the id its
    // place gives.
    const int id = record.ID > 0 ? record.ID : static_cast<int>(context.placeKey.value_or(record.ID));
    return SaveCheck::LevelOfRows(level, SpecBuildingLevel::GetList(),
                                  [&](const SpecBuildingLevel& row) { return row.buildingID == id; });
}

void BuildingData::OnBuild() {
    // The first build only opens the building and leaves its level alone; from level 0, the second
    // build makes it 1.
    if (IsOpen) ++Level;
    IsOpen = true;
    PlacedAmount = 0;
    UpdateSpec();
}

std::pair<CURRENCY_TYPE, int> BuildingData::GetCost() const {
    // At level 0, a closed building is priced by row 0 and an open one by row 1.
    const SpecBuildingLevel* row = StepRow();
    if (IsMaxLevel() || !row) return {static_cast<CURRENCY_TYPE>(0), 0};
    return {CURRENCY_TYPE::MONEY, row->cost};
}

std::pair<CONDITION_TYPE, int> BuildingData::GetCondition() const {
    const SpecBuildingLevel* row = StepRow();
    if (IsMaxLevel() || !row) return {CONDITION_TYPE::None, 0};
    return {row->conditionType, row->condition};
}

BuildingIcon BuildingData::GetBuildingIcon() const {
    BuildingIcon icon;
    const BUILDING_TYPE type = Spec ? Spec->buildingType : BUILDING_TYPE::Area;
    switch (type) {
    case BUILDING_TYPE::Farm:
    case BUILDING_TYPE::Factory:
        icon.source = BuildingIcon::Source::Item;
        icon.itemId = SpecLevel ? SpecLevel->value1 : 0;
        break;
    case BUILDING_TYPE::Employee:
        // ID 203 gives icon_worker4; ids with the same last digit share a sprite.
        icon.spriteName = engine::Format("icon_worker{0}", ID % 10 + 1);
        break;
    case BUILDING_TYPE::Stall:
        icon.spriteName = "icon_guide_sell";
        break;
    default:
        icon.spriteName = "icon_guide_build";
        break;
    }
    return icon;
}

void UserBuilding::Initialize() {
    // The cache points into Buildings, so it starts empty and refills from the current records on
    // lookup.
    _cache.Clear();
    AppendMissingRecords(Buildings, SpecBuilding::GetList());
}

BuildingData* UserBuilding::GetBuildingData(int id) {
    return _cache.TryGetValue(id, [&]() -> BuildingData* {
        for (BuildingData& b : Buildings)
            if (b.ID == id) return &b;
        return nullptr;
    });
}

bool UserBuilding::TryBuild(int id) {
    if (id < 0) return false;
    BuildingData* record = GetBuildingData(id);
    if (!record || record->IsMaxLevel()) return false;
    record->OnBuild();
    // Levels start at 0, so the guide receives 1 for opening a new building and 2 for its first
    // raise.
    Upward<IGuidePointer>().Progress(*_owner, QUEST_TYPE::BUILD, id, record->Level + 1);
    // OnBuild has already refreshed SpecLevel, so this is the experience of the level just
    // reached.
    if (record->SpecLevel) _owner->Level.AddExp(static_cast<float>(record->SpecLevel->exp));
    return true;
}

} // namespace game
