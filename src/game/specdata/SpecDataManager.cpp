#include "game/specdata/SpecDataManager.hpp"

#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/text/Format.hpp"
#include "game/system/DDebug.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(SpecDataManager);

void SpecDataManager::LoadSpecData() {
    SheetLoader::LoadAllTables();
    IsLoaded = true;
}

void SpecDataManager::LoadSpecData(const std::string& dataDirectory) {
    // The directory has to be set before the load, which reads its resources from there.
    SheetLoader::SetDataDirectory(dataDirectory);
    LoadSpecData();
}

namespace {

// GetList tries to load a table that is not loaded yet, so isLoaded still being false afterwards
// means its resource gave no text.
template <class T> void RequireRows() {
    if (!T::GetList().empty()) return;
    const std::string table =
        "table " + std::string(T::SheetName) + " is empty, and the game cannot play without it: ";
    if (!T::isLoaded) {
        std::string reason = "cannot be read";
        const std::string dir = SheetLoader::DataDirectory();
        if (!dir.empty()) {
            std::error_code ec;
            // With directory "data" and resource "SpecData" this looks at data/SpecData.json. The
            // error_code overloads keep a file system error from replacing the SpecDataError
            // thrown below.
            const auto path = std::filesystem::path(dir) / (std::string(T::ResourceName) + ".json");
            if (!std::filesystem::exists(path, ec))
                reason = "is missing";
            else if (!std::filesystem::is_regular_file(path, ec))
                reason = "is not a regular file";
        }
        throw SpecDataError(table + SheetLoader::ResourceLabel(T::ResourceName) + " " + reason);
    }
    // A cell that fails to parse still leaves the table marked as loaded, so EmptiedBy is what
    // tells this case from a sheet without rows.
    if (!T::EmptiedBy().empty())
        throw SpecDataError(table + "a bad number cell emptied it: " + T::EmptiedBy());
    throw SpecDataError(table + "its sheet in " + SheetLoader::ResourceLabel(T::ResourceName) +
                        " has no rows");
}

} // namespace

void SpecDataManager::CheckRequiredTables() {
    // Without these a stage does not play: no stage, building, level, good or
    // tuning to build it from; customers who order nothing (item demand); a
    // farmer who neither walks nor carries (parameters); a guide line, and the
    // pads its positions unlock, stuck at its first upgrade step (upgrades).
    RequireRows<SpecStage>();
    RequireRows<SpecBuilding>();
    RequireRows<SpecBuildingLevel>();
    RequireRows<SpecItem>();
    RequireRows<SpecItemRequire>();
    RequireRows<SpecConfig>();
    RequireRows<SpecGuide>();
    RequireRows<SpecParameter>();
    RequireRows<SpecUpgrade>();
    RequireRows<SpecUpgradeLevel>();
    // The stage plays on without the others, whose bad cell the log names:
    // workers keep their base grade (SpecEmployee), the level and the star
    // tree stand still (SpecStarLevel, SpecTree), the shop hides its slots
    // (SpecShop), texts show their keys (Localize); SpecQuest, STAGE and
    // Sample are not read.
}

const SpecBuilding* SpecDataManager::GetSpecBuilding(int id) {
    const SpecBuilding* row = SpecBuilding::Find(id);
    if (!row) DDebug::Log(engine::Format("[SpecDataManager] Building id {0} is not found", id));
    return row;
}

// Scans the whole list because the table's key is neither of these two values. A miss is not
// logged, since asking for the level after the last one is an ordinary question.
const SpecBuildingLevel* SpecDataManager::GetSpecBuildingLevel(int buildingId, int level) {
    for (const SpecBuildingLevel* row : SpecBuildingLevel::GetList())
        if (row->buildingID == buildingId && row->level == level) return row;
    return nullptr;
}

// Caching the pointer works because the tables keep their rows for the life of the process.
const SpecItem* SpecDataManager::GetSpecItem(ITEM_TYPE type) {
    return _cacheItem.TryGetValue(type, [type]() -> const SpecItem* {
        for (const SpecItem* row : SpecItem::GetList())
            if (row->itemType == type) return row;
        return nullptr;
    });
}

const SpecItem* SpecDataManager::GetSpecItem(int id) const {
    const SpecItem* row = SpecItem::Find(id);
    if (!row) engine::Log::Error(engine::Format("[SpecDataManager] Item id {0} is not in SpecItem", id));
    return row;
}

const SpecParameter* SpecDataManager::GetParameter(PARAMETER_TYPE type) {
    return _cacheParameter.TryGetValue(type, [type]() -> const SpecParameter* {
        for (const SpecParameter* row : SpecParameter::GetList())
            if (row->parameter == type) return row;
        return nullptr;
    });
}

// Scans on each call: being const, it cannot call GetParameter, which may fill its cache.
int SpecDataManager::GetDefaultStat(PARAMETER_TYPE type) const {
    for (const SpecParameter* row : SpecParameter::GetList())
        if (row->parameter == type) return row->value;
    engine::Log::Error(engine::Format("[SpecDataManager] Parameter {0} has no row in SpecParameter", type));
    return 0;
}

// On a miss the caller's pointer is overwritten with null, so an earlier value does not survive.
bool SpecDataManager::TryGetLocalize(std::string_view key, const SpecLocalize::Localize*& row) {
    row = SpecLocalize::Localize::Find(key);
    return row != nullptr;
}

} // namespace game
