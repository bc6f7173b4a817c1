/*
 * Hides the upgrade area at setup and shows it on activation; both steps do nothing when the area
 * is unset or gone.
 */
#include "game/world/sites/building/UpgradeBuilding.hpp"

#include "engine/core/Registry.hpp"

namespace game {

void UpgradeBuilding::Initialize() {
    if (UpgradeArea* area = _upgradeArea.Get()) area->GetObject()->SetActive(false);
}

void UpgradeBuilding::ActiveBuilding() {
    if (UpgradeArea* area = _upgradeArea.Get()) area->GetObject()->SetActive(true);
}

engine::Transform* UpgradeBuilding::GetGuideTarget(QUEST_TYPE questType, int flag) {
    if (questType == QUEST_TYPE::BUILD) return BuildingBehaviour::GetGuideTarget(questType, flag);
    UpgradeArea* area = _upgradeArea.Get();
    // Null when the area is missing, so callers have to check the result.
    return area ? &area->GetTransform() : nullptr;
}

ENGINE_REGISTER_COMPONENT(UpgradeBuilding);

} // namespace game
