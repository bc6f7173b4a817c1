#pragma once
// The level-up popup: the new level and the stars and money the level-up has
// already credited. The plain claim plays the star flight to the HUD; the ad
// claim, once a rewarded ad has paid, plays a flight of twice the stars and
// credits the same stars and money a second time. The music pauses while it
// is open.
//
//   UIHandler::GetPopup<UIPopup_LevelUp>()->Open(3, 500);
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/popup/UIPopupBase.hpp"

namespace game {

class UIPopup_LevelUp : public UIPopupBase {
public:
    void Open(int amount, int moneyAmount);
    void Close() override;
    void OnClickClaim();
    void OnClickClaimAD();

    int Amount() const { return _amount; }
    int MoneyAmount() const { return _moneyAmount; }

    template <class F> static void Describe(F& f) {
        UIPopupBase::Describe(f);
        f.Field("_txtLevel", &UIPopup_LevelUp::_txtLevel)
            .Field("_txtStarAmount", &UIPopup_LevelUp::_txtStarAmount)
            .Field("_txtMoneyAmount", &UIPopup_LevelUp::_txtMoneyAmount)
            .Field("_btnClaim", &UIPopup_LevelUp::_btnClaim)
            .Field("_btnClaimAD", &UIPopup_LevelUp::_btnClaimAD);
    }

private:
    using UIPopupBase::Open;

    engine::Ref<engine::Text> _txtLevel;
    engine::Ref<engine::Text> _txtStarAmount;
    engine::Ref<engine::Text> _txtMoneyAmount;
    engine::Ref<engine::Button> _btnClaim;
    engine::Ref<engine::Button> _btnClaimAD;
    int _amount = 0;
    int _moneyAmount = 0;
    bool _isBound = false;
    // The widgets' listeners; they end with this component.
    engine::Connection _claimClick;
    engine::Connection _claimADClick;
};

} // namespace game
