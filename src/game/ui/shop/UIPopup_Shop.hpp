#pragma once
// The shop: its packs as slots laid out in the template, refilled at every
// opening (and on SHOP while shown), so a cash pack follows the stage's
// buildings and a sold-out one-time pack disappears.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "game/ui/popup/UIPopupBase.hpp"
#include "game/ui/shop/UIPopup_Shop_Slot.hpp"

namespace game {

class UIPopup_Shop : public UIPopupBase {
public:
    void Open() override;
    void InitializeSlot();
    void OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) override;

    const std::vector<engine::Ref<UIPopup_Shop_Slot>>& Slots() const { return _shopSlots; }

    template <class F> static void Describe(F& f) {
        UIPopupBase::Describe(f);
        f.Field("_shopSlots", &UIPopup_Shop::_shopSlots);
    }

private:
    std::vector<engine::Ref<UIPopup_Shop_Slot>> _shopSlots;
};

} // namespace game
