/*
 * Ties one catalogue entry to its table row and its pool. Initialize has to come first: until then
 * GetPoolItem gives null and ClearPool does nothing.
 */
#include "game/world/stage/item/ItemInfo.hpp"

#include "engine/core/World.hpp"
#include "engine/text/EnumNames.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"

namespace game {

void ItemInfo::Initialize() {
    Spec = SpecDataManager::Instance()->GetSpecItem(itemType);
    _pool = std::make_shared<PoolGeneric<ItemBehaviour>>(engine::EnumToString(itemType), 16, model, nullptr);
}

ItemBehaviour* ItemInfo::GetPoolItem() {
    if (!_pool || model.empty()) return nullptr;
    ItemBehaviour* item = _pool->GetPooledObject();
    // Set at each draw, so this entry's kind replaces whatever kind the model's own scene data
    // carries.
    if (item) item->SetItemType(itemType);
    return item;
}

engine::Object* ItemInfo::GetADItemBehaviour() const {
    if (!_adItemTemplate) return nullptr;
    return engine::World::Current().Instantiate(_adItemTemplate);
}

void ItemInfo::ClearPool() {
    if (_pool) _pool->Clear();
}

} // namespace game
