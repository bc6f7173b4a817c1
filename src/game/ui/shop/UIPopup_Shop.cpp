/*
 * Refills the slots before the popup opens and again on SHOP, so prices, amounts and sold-out
 * packs are current when shown.
 */
#include "game/ui/shop/UIPopup_Shop.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPopup_Shop);

void UIPopup_Shop::Open() {
    InitializeSlot();
    UIPopupBase::Open();
}

void UIPopup_Shop::InitializeSlot() {
    for (const auto& slot : _shopSlots)
        if (UIPopup_Shop_Slot* s = slot.Get()) s->Initialize();
}

void UIPopup_Shop::OnEventNotify(EVENT_TYPE eventType, const EventMessage&) {
    if (eventType == EVENT_TYPE::SHOP) InitializeSlot();
}

} // namespace game
