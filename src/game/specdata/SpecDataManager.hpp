#pragma once
// The process-wide access point to the data tables for lookups that are more
// than a plain list or map read, and the entry point that loads every table.
//
//   SpecDataManager::Instance()->LoadSpecData();          // boot: every table
//   SpecDataManager::Instance()->LoadSpecData(dataDir);   // tests and tools
//   const SpecBuildingLevel* next = SpecDataManager::Instance()->GetSpecBuildingLevel(10001, 2);
//
// Lookups return nothing on a miss; the by-type lookups are memoised. The
// tables themselves are static and shared by every world; the manager (a
// singleton component) holds only the caches.
#include <string>
#include <string_view>

#include "game/specdata/SpecTables.hpp"
#include "game/system/DictionaryCache.hpp"
#include "game/system/SingletonBehaviour.hpp"

namespace game {

// A default for the customers' patience that nothing reads: the game takes it
// from the config table.
struct SpecDataConfigure {
    const int CUSTOMER_ORDER_WAIT_TIME = 90;
};

class SpecDataManager : public SingletonBehaviour<SpecDataManager> {
public:
    // Set once the boot's table load has finished.
    bool IsLoaded = false;

    // Loads every table from the packaged sheets, then sets IsLoaded. A fatal
    // data error throws SpecDataError (IsLoaded stays false).
    void LoadSpecData();
    // The same, reading the resources from `dataDirectory`.
    void LoadSpecData(const std::string& dataDirectory);
    // The boot's check after the table load: the game cannot play without
    // stages, buildings, building levels, items, config and the guide. Throws
    // SpecDataError naming the first of them that is empty and why: its
    // resource could not be read, or the bad number cell that emptied it.
    static void CheckRequiredTables();

    // Table lookups only (no instance needed): a save's building records
    // attach their rows with them wherever the save is read.
    static const SpecBuilding* GetSpecBuilding(int id);
    // The first row in file order with this building and level; nothing past
    // the building's last level.
    static const SpecBuildingLevel* GetSpecBuildingLevel(int buildingId, int level);
    // The first item row of this type in file order (memoised).
    const SpecItem* GetSpecItem(ITEM_TYPE type);
    // The item row of this id; nothing (and an error in the log) when the id is
    // not in the table.
    const SpecItem* GetSpecItem(int id) const;
    // The first row of this parameter in file order (memoised).
    const SpecParameter* GetParameter(PARAMETER_TYPE type);
    // The base value of the parameter's first row; 0 (and an error in the log)
    // when the parameter has no row.
    int GetDefaultStat(PARAMETER_TYPE type) const;

    static bool TryGetLocalize(std::string_view key, const SpecLocalize::Localize*& row);

private:
    DictionaryCache<ITEM_TYPE, const SpecItem*> _cacheItem;
    DictionaryCache<PARAMETER_TYPE, const SpecParameter*> _cacheParameter;
};

} // namespace game
