/*
 * Ties a price label, its icon and two buttons to the player's balance. Initialize picks the
 * currency, then SetCost compares the price with the balance at that moment. Nothing here watches
 * the balance, so the owner has to call SetCost again when it changes.
 */
#include "game/ui/widget/UICommon_Button_Cost.hpp"

#include "engine/core/Object.hpp"
#include "game/ui/widget/UIWidgetHelper.hpp"
#include "game/userdata/UserDataManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UICommon_Button_Cost);

void UICommon_Button_Cost::Initialize(CURRENCY_TYPE type) {
    _currencyType = type;
    if (engine::Image* icon = _imgIcon.Get()) icon->SetSprite(UIWidgetHelper::CurrencyIcon(type));
    _isInitialized = true;
}

void UICommon_Button_Cost::SetCost(int cost) {
    if (!_isInitialized) return;
    UserCurrency* currencies = UserDataManager::Currency();
    // Missing currency data counts as not enough, which gives the disabled colour and a disabled
    // button.
    const bool enough = currencies && currencies->IsEnough(_currencyType, cost);
    if (engine::Text* amount = _txtAmount.Get()) {
        amount->SetText(std::to_string(cost));
        amount->SetColor(enough ? _enableColor : _disableColor);
    }
    if (engine::Button* button = _button.Get()) button->SetInteractable(enough);
    if (engine::Image* icon = _imgIcon.Get()) icon->GetObject()->SetActive(true);
    if (engine::Button* notEnough = _btnNotEnough.Get()) notEnough->GetObject()->SetActive(!enough);
}

void UICommon_Button_Cost::SetText(const std::string& text) {
    if (engine::Text* amount = _txtAmount.Get()) amount->SetText(text);
}

void UICommon_Button_Cost::SetInteractableAND(bool interactable) {
    // Call this after SetCost, which overwrites the state. Passing true later does not undo an
    // earlier false.
    if (engine::Button* button = _button.Get())
        button->SetInteractable(button->Interactable() && interactable);
}

} // namespace game
