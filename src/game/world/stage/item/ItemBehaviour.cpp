/*
 * Moves one pooled good either by a tweened flight, during which it has no parent, or by placing
 * it under a target at once. The flight handle is the only state these methods share, and
 * BezierTarget clears it through StopFlight before storing a new one, so a good has at most one
 * flight.
 */
#include "game/world/stage/item/ItemBehaviour.hpp"

#include "engine/core/Object.hpp"
#include "game/system/TweenUtils.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ItemBehaviour);

void ItemBehaviour::BezierTarget(engine::Transform* target, std::function<void()> onArrive) {
    // A good handed on while still flying goes straight to its new place.
    StopFlight();
    engine::Transform& tr = GetTransform();
    tr.SetParent(nullptr, true);
    GetObject()->SetActive(true);
    tr.SetLocalScale(engine::Vec3(2));
    // onArrive runs first and may destroy the good, so the callback holds a Ref and skips the
    // scale reset when Get() gives null.
    engine::Ref<ItemBehaviour> self(this);
    _flight = TweenUtils::DoBezier(target, &tr, 2, 0, 0.4f, 4, 0, engine::Ease::OutQuad,
                                   [self, onArrive = std::move(onArrive)] {
                                       if (onArrive) onArrive();
                                       if (ItemBehaviour* item = self.Get())
                                           item->GetTransform().SetLocalScale(engine::Vec3(1));
                                   });
}

void ItemBehaviour::StopFlight() {
    if (_flight && _flight->IsActive()) _flight->Kill();
    _flight.reset();
}

void ItemBehaviour::SetParent(engine::Transform* target) {
    engine::Transform& tr = GetTransform();
    tr.SetParent(target, false);
    tr.SetLocalPosition(engine::Vec3(0));
    tr.SetLocalScale(engine::Vec3(1));
    GetObject()->SetActive(true);
}

} // namespace game
