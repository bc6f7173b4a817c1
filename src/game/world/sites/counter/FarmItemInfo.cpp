/*
 * Pairs a kind with its item row, fixed at construction, and its demand row, which UpdateSpec
 * exchanges when the level changes.
 */
#include "game/world/sites/counter/FarmItemInfo.hpp"

#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/specdata/SpecItemRequire.hpp"

namespace game {

FarmItemInfo::FarmItemInfo(ITEM_TYPE itemType) : _itemType(itemType) {
    SpecItem = SpecDataManager::Instance()->GetSpecItem(itemType);
    UpdateSpec(0);
}

void FarmItemInfo::UpdateSpec(int level) {
    // Cleared first, so a level without a row ends with null, not the previous level's row.
    SpecItemRequire = nullptr;
    for (const game::SpecItemRequire* row : game::SpecItemRequire::GetList())
        if (row->itemType == _itemType && row->level == level) {
            SpecItemRequire = row;
            return;
        }
}

bool FarmItemInfo::IsEnableSell() const {
    return IsUnlock || (SpecItem && !SpecItem->requireUnlock);
}

} // namespace game
