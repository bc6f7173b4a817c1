/*
 * Builds a map by kind and two crate pools on the first Initialize, then answers lookups from
 * them. ClearPool empties the pools but keeps the map, so the entries stay valid from stage to
 * stage.
 */
#include "game/world/stage/item/ItemInfoManager.hpp"

#include "game/world/stage/item/CrateBehaviour.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ItemInfoManager);

void ItemInfoManager::Initialize() {
    if (_initialized) return; // once per process
    _initialized = true;
    for (ItemInfo& info : _items) {
        if (_cacheItems.count(info.ItemType())) continue; // the first entry of a kind wins
        // The map points into _items, so that vector must not grow or be reordered after this; a
        // reallocation would leave the pointers dangling. A skipped duplicate is never initialised
        // and has no pool.
        _cacheItems.emplace(info.ItemType(), &info);
        info.Initialize();
    }
    if (_crateTemplate)
        _cratePool = std::make_unique<PoolGeneric<CrateBehaviour>>("Crate_Item", 10, _crateTemplate, nullptr);
    if (_stackTemplate)
        _stackPool = std::make_unique<PoolGeneric<CrateBehaviour>>("Stack_Item", 10, _stackTemplate, nullptr);
}

ItemInfo* ItemInfoManager::GetItem(ITEM_TYPE itemType) {
    Initialize();
    auto it = _cacheItems.find(itemType);
    return it == _cacheItems.end() ? nullptr : it->second;
}

engine::TemplateRef ItemInfoManager::GetBuffItem(BUFF_TYPE buffType) const {
    for (const engine::TemplateRef& t : _buffItems) {
        // Reads the components of the template's prototype, so the kind is known without spawning
        // a pickup.
        engine::Object* root = t.Prototype();
        if (!root) continue;
        for (const auto& c : root->Components())
            if (auto* pickup = dynamic_cast<const IBuffPickup*>(c.get());
                pickup && pickup->BuffType() == buffType)
                return t;
    }
    return {};
}

CrateBehaviour* ItemInfoManager::GetItemCrate() {
    return _cratePool ? _cratePool->GetPooledObject() : nullptr;
}

CrateBehaviour* ItemInfoManager::GetStackCrate() {
    return _stackPool ? _stackPool->GetPooledObject() : nullptr;
}

void ItemInfoManager::ClearPool() {
    if (_cratePool) _cratePool->Clear();
    if (_stackPool) _stackPool->Clear();
    for (ItemInfo& info : _items)
        info.ClearPool();
}

} // namespace game
