#include "game/specdata/SpecDataManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/text/Format.hpp"
#include "game/system/DDebug.hpp"

namespace game {

SpecDataManager* SpecDataManager::Instance() {
    static SpecDataManager instance;
    return &instance;
}

void SpecDataManager::LoadSpecData() {
    SheetLoader::LoadAllTables();
    IsLoaded = true;
}

void SpecDataManager::LoadSpecData(const std::string& dataDirectory) {
    SheetLoader::SetDataDirectory(dataDirectory);
    LoadSpecData();
}

const SpecBuilding* SpecDataManager::GetSpecBuilding(int id) const {
    const SpecBuilding* row = SpecBuilding::Find(id);
    if (!row) DDebug::Log(engine::Format("[SpecDataManager] Building id {0} is not found", id));
    return row;
}

const SpecBuildingLevel* SpecDataManager::GetSpecBuildingLevel(int buildingId, int level) const {
    for (const SpecBuildingLevel* row : SpecBuildingLevel::GetList())
        if (row->buildingID == buildingId && row->level == level) return row;
    return nullptr;
}

const SpecItem* SpecDataManager::GetSpecItem(ITEM_TYPE type) {
    if (auto it = _cacheItem.find(type); it != _cacheItem.end()) return it->second;
    for (const SpecItem* row : SpecItem::GetList())
        if (row->itemType == type) return _cacheItem[type] = row;
    DDebug::LogError(engine::Format("[DictionaryCache] Cache Fail : {0}, {1}", "SpecItem", type));
    return nullptr;
}

const SpecItem* SpecDataManager::GetSpecItem(int id) const {
    const SpecItem* row = SpecItem::Find(id);
    if (!row) engine::Log::Error(engine::Format("[SpecDataManager] Item id {0} is not in SpecItem", id));
    return row;
}

const SpecParameter* SpecDataManager::GetParameter(PARAMETER_TYPE type) {
    if (auto it = _cacheParameter.find(type); it != _cacheParameter.end()) return it->second;
    for (const SpecParameter* row : SpecParameter::GetList())
        if (row->parameter == type) return _cacheParameter[type] = row;
    DDebug::LogError(engine::Format("[DictionaryCache] Cache Fail : {0}, {1}", "SpecParameter", type));
    return nullptr;
}

int SpecDataManager::GetDefaultStat(PARAMETER_TYPE type) const {
    for (const SpecParameter* row : SpecParameter::GetList())
        if (row->parameter == type) return row->value;
    engine::Log::Error(engine::Format("[SpecDataManager] Parameter {0} has no row in SpecParameter", type));
    return 0;
}

bool SpecDataManager::TryGetLocalize(std::string_view key, const SpecLocalize::Localize*& row) {
    row = SpecLocalize::Localize::Find(key);
    return row != nullptr;
}

} // namespace game
