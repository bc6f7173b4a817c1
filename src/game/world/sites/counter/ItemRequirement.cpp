#include "game/world/sites/counter/ItemRequirement.hpp"

#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ItemRequirement::ItemRequirement(ITEM_TYPE itemType, int amount)
    : RequireItemType(itemType), RequireItemAmount(amount) {
    if (ItemInfoManager* items = GameManager::Item()) ItemInfo = items->GetItem(itemType);
}

void ItemRequirement::AddItem(ITEM_TYPE itemType, int amount) {
    if (itemType != RequireItemType || IsFinish()) return;
    AddItemAmount += amount;
}

int ItemRequirement::UnitPrice() const {
    const SpecItem* row = ItemInfo ? ItemInfo->Spec : nullptr;
    // The catalogue entry's row is the kind's row of the item table; read the
    // table directly when the catalogue has no entry.
    if (!row) row = SpecDataManager::Instance()->GetSpecItem(RequireItemType);
    return row ? row->price : 0;
}

int ItemRequirement::GetTotalPrice() const {
    return UnitPrice() * RequireItemAmount;
}

} // namespace game
