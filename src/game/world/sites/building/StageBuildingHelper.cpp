/*
 * Walks the building list in order and switches each object on or off, skipping references that do
 * not resolve. The two authoring methods also have each building set its look first.
 */
#include "game/world/sites/building/StageBuildingHelper.hpp"

#include "engine/core/Registry.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"

namespace game {

void StageBuildingHelper::ActiveBuildings() {
    // Reordering the list changes the order in which the buildings come alive, and with it their
    // order of registration.
    for (const auto& ref : _buildings)
        if (BuildingBehaviour* building = ref.Get()) building->GetObject()->SetActive(true);
}

void StageBuildingHelper::ShowPreBuild() {
    for (const auto& ref : _buildings)
        if (BuildingBehaviour* building = ref.Get()) {
            building->ShowPreBuild();
            building->GetObject()->SetActive(false);
        }
}

void StageBuildingHelper::ShowPostBuild() {
    for (const auto& ref : _buildings)
        if (BuildingBehaviour* building = ref.Get()) {
            building->ShowPostBuild();
            building->GetObject()->SetActive(true);
        }
}

ENGINE_REGISTER_COMPONENT(StageBuildingHelper);

} // namespace game
