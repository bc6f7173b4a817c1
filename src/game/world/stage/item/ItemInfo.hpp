#pragma once
// The catalogue entry of one item kind: its icon, its models and its ad pickup
// template (scene data), and, once initialised, its table row and the pool
// that owns every object of the kind.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SpriteAtlas.hpp"
#include "engine/core/Document.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/system/PoolGeneric.hpp"

namespace game {

class ItemBehaviour;
class SpecItem;

class ItemInfo {
public:
    ITEM_TYPE ItemType() const { return itemType; }
    // The kind's icon (bubbles, boards, the HUD), or nothing.
    const engine::SpritePtr& Icon() const { return _icon; }
    // The kind's row in the item table (nothing before Initialize or when the
    // table has no row of the kind).
    const SpecItem* Spec = nullptr;

    // Looks up the table row and makes the kind's pool.
    void Initialize();
    // The pool's next free good (still hidden) with its kind set. The taker
    // shows it; hiding it returns it to the pool.
    ItemBehaviour* GetPoolItem();
    // A new ad pickup object of the kind (not pooled), or nothing when the
    // kind has no pickup template.
    engine::Object* GetADItemBehaviour() const;
    void ClearPool();

    template <class F> static void Describe(F& f) {
        f.Field("itemType", &ItemInfo::itemType)
            .Field("_icon", &ItemInfo::_icon)
            .Field("model", &ItemInfo::model)
            .Field("_adItemTemplate", &ItemInfo::_adItemTemplate);
    }

    ITEM_TYPE itemType = ITEM_TYPE::TOMATO;
    std::vector<engine::TemplateRef> model;

private:
    engine::SpritePtr _icon;
    engine::TemplateRef _adItemTemplate;
    std::shared_ptr<PoolGeneric<ItemBehaviour>> _pool;
};

} // namespace game
