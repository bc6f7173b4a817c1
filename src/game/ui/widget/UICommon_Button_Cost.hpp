#pragma once
// A price button: the currency's icon and the amount, coloured and enabled by
// whether the player can pay. SetCost before Initialize is ignored.
//
//   cost->Initialize(CURRENCY_TYPE::MONEY);
//   cost->SetCost(500);          // red and disabled while the player has less
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/userdata/UserCurrency.hpp"

namespace game {

class UICommon_Button_Cost : public engine::Component {
public:
    void Initialize(CURRENCY_TYPE type);
    void SetCost(int cost);
    void SetText(const std::string& text);
    // The button stays enabled only when it was and `interactable` holds.
    void SetInteractableAND(bool interactable);

    engine::Button* Button() const { return _button.Get(); }
    engine::Text* AmountText() const { return _txtAmount.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_imgIcon", &UICommon_Button_Cost::_imgIcon)
            .Field("_btnNotEnough", &UICommon_Button_Cost::_btnNotEnough)
            .Field("_txtButton", &UICommon_Button_Cost::_txtButton)
            .Field("_txtAmount", &UICommon_Button_Cost::_txtAmount)
            .Field("_button", &UICommon_Button_Cost::_button)
            .Field("_enableColor", &UICommon_Button_Cost::_enableColor)
            .Field("_disableColor", &UICommon_Button_Cost::_disableColor)
            .Field("_currencyType", &UICommon_Button_Cost::_currencyType);
    }

private:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Button> _btnNotEnough;
    engine::Ref<engine::Text> _txtButton;
    engine::Ref<engine::Text> _txtAmount;
    engine::Ref<engine::Button> _button;
    engine::Color _enableColor{0.94f, 0.94f, 0.94f, 1};
    engine::Color _disableColor{1, 0.32f, 0.32f, 1};
    CURRENCY_TYPE _currencyType = CURRENCY_TYPE::MONEY;
    bool _isInitialized = false;
};

} // namespace game
