#pragma once
// The item catalogue, kept with the game manager (GameManager::Item()): one
// ItemInfo per item kind, the crate pools and the buff pickup templates.
//
//   ItemInfo* tomato = GameManager::Item()->GetItem(ITEM_TYPE::TOMATO);
//   ItemBehaviour* good = tomato->GetPoolItem();
//   CrateBehaviour* crate = GameManager::Item()->GetItemCrate();
//
// The map by kind is filled once, by Initialize, with the first entry of each
// kind; the pools are emptied at every stage entry by ClearPool.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Registry.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/system/PoolGeneric.hpp"
#include "game/userdata/UserBuff.hpp"
#include "game/world/stage/item/ItemInfo.hpp"

namespace game {

class CrateBehaviour;

// What a buff pickup template tells the catalogue: the kind of buff it gives.
// The buff pickup component implements it.
class IBuffPickup {
public:
    virtual ~IBuffPickup() = default;
    virtual BUFF_TYPE BuffType() const = 0;
};

class ItemInfoManager : public engine::Component {
public:
    // Fills the map by kind and makes the pools; later calls do nothing. The
    // game manager calls it at the start of the game; the lookups below make
    // sure it has run.
    void Initialize();
    // The kind's entry, or nothing when the catalogue has none.
    ItemInfo* GetItem(ITEM_TYPE itemType);
    // The first buff pickup template of that kind (its root carries an
    // IBuffPickup), or an unset reference.
    engine::TemplateRef GetBuffItem(BUFF_TYPE buffType) const;
    // The next free crate of the carry/counter pool and of the output-stack pool (hidden).
    CrateBehaviour* GetItemCrate();
    CrateBehaviour* GetStackCrate();
    // Destroys every pooled crate and good.
    void ClearPool();

    const std::vector<ItemInfo>& Items() const { return _items; }

    template <class F> static void Describe(F& f) {
        f.Field("_items", &ItemInfoManager::_items)
            .Field("_buffItems", &ItemInfoManager::_buffItems)
            .Field("_crateTemplate", &ItemInfoManager::_crateTemplate)
            .Field("_stackTemplate", &ItemInfoManager::_stackTemplate);
    }

private:
    std::vector<ItemInfo> _items;
    std::vector<engine::TemplateRef> _buffItems;
    engine::TemplateRef _crateTemplate;
    std::unique_ptr<PoolGeneric<CrateBehaviour>> _cratePool;
    engine::TemplateRef _stackTemplate;
    std::unique_ptr<PoolGeneric<CrateBehaviour>> _stackPool;
    // By kind; kept by the manager rather than the process, so that each game
    // world has its own catalogue and no entry outlives its pools.
    std::map<ITEM_TYPE, ItemInfo*> _cacheItems;
    bool _initialized = false;
};

} // namespace game
