#pragma once
// The trade receipt the truck opens once its orders are filled. It types out
// one line per good (icon, name, a count running up, the line's price), then
// the total, then the doubled total under a badge, and then shows its two
// claims: the plain claim pays twice the total, the ad claim three times the
// total after a rewarded ad. It pays through the opener's action and holds
// the back key for its whole life.
//
//   UIHandler::GetPopup<UIPopup_Receipt>()->Open(orders, [](int amount) { ... });
#include <functional>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/popup/UIPopupBase.hpp"
#include "game/ui/receipt/UIPopup_Receipt_Item.hpp"
#include "game/world/sites/counter/ItemRequirement.hpp"

namespace game {

class UIPopup_Receipt : public UIPopupBase {
public:
    static constexpr float STEP = 0.5f;

    void Open(const std::vector<ItemRequirement>& requirement, std::function<void(int)> onClaim);
    void Close() override;
    void OnClickClaim();
    void OnClickAdClaim();

    int TotalPrice() const { return _totalPrice; }
    bool AreButtonsShown() const;
    const std::vector<engine::Ref<UIPopup_Receipt_Item>>& Slots() const { return _slots; }

    template <class F> static void Describe(F& f) {
        UIPopupBase::Describe(f);
        f.Field("_slots", &UIPopup_Receipt::_slots)
            .Field("_txtTotal", &UIPopup_Receipt::_txtTotal)
            .Field("_goButtons", &UIPopup_Receipt::_goButtons)
            .Field("_goX2", &UIPopup_Receipt::_goX2)
            .Field("_btnClaim", &UIPopup_Receipt::_btnClaim)
            .Field("_btnAdClaim", &UIPopup_Receipt::_btnAdClaim);
    }

private:
    using UIPopupBase::Open;
    engine::Routine ReceiptTypingRoutine(std::vector<ItemRequirement> requirement);
    void PunchTotal(float amount);

    std::vector<engine::Ref<UIPopup_Receipt_Item>> _slots;
    engine::Ref<engine::Text> _txtTotal;
    engine::Ref<engine::Object> _goButtons;
    engine::Ref<engine::Object> _goX2;
    engine::Ref<engine::Button> _btnClaim;
    engine::Ref<engine::Button> _btnAdClaim;
    int _totalPrice = 0;
    std::function<void(int)> _onClaim;
    bool _isBound = false;
    // The widgets' listeners; they end with this component.
    engine::Connection _claimClick;
    engine::Connection _adClaimClick;
};

} // namespace game
