/*
 * Pairs a vector of building references, which fixes the order, with a map from id to position in
 * that vector. Entries are only appended or cleared together with the map, so a stored position
 * stays right until the next clear. Lookup by id goes through the map; lookups by product or type
 * and the gold total walk the vector and skip references that no longer resolve.
 */
#include "game/world/sites/building/BuildingManager.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "engine/text/Format.hpp"
#include "game/system/DDebug.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"

namespace game {

void BuildingManager::AddBuilding(int id, BuildingBehaviour* building) {
    // An id stays taken even after its building is destroyed, since the map is only emptied by
    // ClearBuilding.
    if (!building || _index.count(id)) return;
    _index.emplace(id, _buildings.size());
    _buildings.emplace_back(id, building);
}

void BuildingManager::ClearBuilding() {
    _buildings.clear();
    _index.clear();
}

BuildingBehaviour* BuildingManager::GetBuilding(int id) const {
    auto it = _index.find(id);
    // Null covers both an id that was never registered and one whose building is gone; the log
    // line is the same for both.
    BuildingBehaviour* found = it == _index.end() ? nullptr : _buildings[it->second].second.Get();
    if (!found) DDebug::Log(engine::Format("[BuildingManager] Building not found. [id: {0}]", id));
    return found;
}

BuildingBehaviour* BuildingManager::GetBuilding(ITEM_TYPE itemType) const {
    return FindBuilding([itemType](BuildingBehaviour* b) {
        const SpecBuildingLevel* level = b->SpecLevel();
        return level && level->value1 == static_cast<int>(itemType);
    });
}

BuildingBehaviour* BuildingManager::GetBuilding(BUILDING_TYPE buildingType) const {
    return FindBuilding([buildingType](BuildingBehaviour* b) {
        const SpecBuilding* spec = b->Spec();
        return spec && spec->buildingType == buildingType;
    });
}

BuildingBehaviour*
BuildingManager::FindBuilding(const std::function<bool(BuildingBehaviour*)>& predicate) const {
    // The predicate is called with live buildings only, so it needs no null check of its own.
    for (const auto& [id, ref] : _buildings)
        if (BuildingBehaviour* b = ref.Get())
            if (predicate(b)) return b;
    return nullptr;
}

int BuildingManager::GetGoldValue() const {
    int total = 0;
    for (const auto& [id, building] : _buildings)
        if (BuildingBehaviour* b = building.Get()) total += b->GetGoldValue();
    return total;
}

ENGINE_REGISTER_COMPONENT(BuildingManager);

} // namespace game
