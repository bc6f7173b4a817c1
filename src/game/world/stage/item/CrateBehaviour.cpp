/*
 * Works as a stack of goods: adding appends one and sends it flying to its slot, picking takes
 * from the end. Items changes at once, before a flight lands, so goods in the air already count
 * towards full and empty. Initialize must come first, since the capacity is 0 until then and every
 * good is refused.
 */
#include "game/world/stage/item/CrateBehaviour.hpp"

#include "engine/core/Object.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CrateBehaviour);

void CrateBehaviour::Initialize(engine::Transform* parent, ITEM_TYPE itemType) {
    ItemType = itemType;
    _stackableAmount = static_cast<int>(ItemPositions.size());

    engine::Transform& tr = GetTransform();
    tr.SetParent(parent, false);
    tr.SetLocalPosition({0, Height, 0});
    tr.SetLocalRotation(engine::math::Identity());
    tr.SetLocalScale({1, 1, 1});

    // The appear animation is made once per crate object and replayed.
    if (!_scaleTween || !_scaleTween->IsActive()) {
        _scaleTween = engine::TweenManager::Current().Scale(tr, engine::Vec3(1), 0.4f);
        // Auto-kill is off so the finished tween remains for Restart on the next use.
        _scaleTween->From(engine::Vec3(0)).SetEase(engine::Ease::OutBack).SetAutoKill(false).Pause();
    }
    // Must come before SetActive(true), because Clear also hides the crate itself.
    Clear();
    GetObject()->SetActive(true);
    _scaleTween->Restart();
}

void CrateBehaviour::Clear() {
    // A good still flying in must not land (and show again) once the crate is emptied.
    for (auto& item : Items)
        if (ItemBehaviour* i = item.Get()) {
            i->StopFlight();
            i->GetObject()->SetActive(false);
        }
    Items.clear();
    GetObject()->SetActive(false);
}

bool CrateBehaviour::IsStackable(const ItemBehaviour* item) const {
    return item && !IsFull() && item->ItemType() == ItemType;
}

CrateBehaviour* CrateBehaviour::FirstStackable(const std::vector<engine::Ref<CrateBehaviour>>& crates,
                                               const ItemBehaviour* item) {
    for (const auto& c : crates)
        if (CrateBehaviour* crate = c.Get(); crate && crate->IsStackable(item)) return crate;
    return nullptr;
}

void CrateBehaviour::AddItem(ItemBehaviour* item, bool /*useAnimation*/) {
    // A refused good is left untouched and the caller is not told, so check IsStackable first
    // where that matters.
    if (!IsStackable(item)) return;
    Items.emplace_back(item);
    // The good is already counted, so the third one takes index 2. An empty slot reference falls
    // back to the crate's own transform.
    engine::Object* slot = ItemPositions[Items.size() - 1].Get();
    engine::Transform* slotTransform = slot ? &slot->GetTransform() : &GetTransform();
    // The callback runs on landing, when the good or the slot may be gone; handles let it notice
    // and do nothing.
    engine::Ref<ItemBehaviour> good(item);
    engine::Ref<engine::Object> slotRef(slot ? slot : GetObject());
    item->BezierTarget(slotTransform, [good, slotRef] {
        ItemBehaviour* i = good.Get();
        engine::Object* s = slotRef.Get();
        if (!i || !s) return;
        i->SetParent(&s->GetTransform());
        i->GetTransform().SetRotation(engine::math::Identity());
    });
}

bool CrateBehaviour::TryPickItem(ItemBehaviour*& item) {
    item = nullptr;
    // Goods destroyed meanwhile are discarded until a live one turns up; `item` stays null when
    // none does.
    while (!Items.empty()) {
        engine::Ref<ItemBehaviour> last = Items.back();
        Items.pop_back();
        if (ItemBehaviour* i = last.Get()) {
            // Ends a flight still under way, so its landing cannot put the good back under the
            // slot after it has been handed out.
            i->StopFlight();
            i->GetObject()->SetActive(false);
            item = i;
            return true;
        }
    }
    return false;
}

} // namespace game
