#pragma once
// One good in the world (a tomato, a bottle of milk): a pooled model of one
// item kind. Goods never lie loose; they fly between crates.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"
#include "engine/tween/Tween.hpp"
#include "game/specdata/SpecEnums.hpp"

namespace game {

class ItemBehaviour : public engine::Component {
public:
    ITEM_TYPE ItemType() const { return _itemType; }
    void SetItemType(ITEM_TYPE itemType) { _itemType = itemType; }

    // Flies the good from where it is to `target` (which may move), growing to
    // twice its size on the way; `onArrive` runs on arrival, then its scale is
    // set back to one. A new flight replaces one still under way.
    void BezierTarget(engine::Transform* target, std::function<void()> onArrive);
    // Puts the good on `target` with no offset and unit scale, and shows it.
    void SetParent(engine::Transform* target);

    template <class F> static void Describe(F& f) { f.Field("_itemType", &ItemBehaviour::_itemType); }

    // Ends a flight under way without its arrival step (the good stays where it is).
    void StopFlight();
    // The flight under way, if any.
    const engine::TweenPtr& Flight() const { return _flight; }

private:
    ITEM_TYPE _itemType = ITEM_TYPE::TOMATO;
    engine::TweenPtr _flight;
};

} // namespace game
