/*
 * Writes one currency's icon and amount into its widgets. The icon is set once at start; the
 * amount is read anew from the player data on each Refresh, so the slot holds no copy that could
 * go stale.
 */
#include "game/ui/hud/UICommon_Currency_Slot.hpp"

#include <string>

#include "game/ui/widget/UIWidgetHelper.hpp"
#include "game/userdata/UserDataManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UICommon_Currency_Slot);

void UICommon_Currency_Slot::OnStart() {
    if (engine::Image* icon = _imgIcon.Get()) icon->SetSprite(UIWidgetHelper::CurrencyIcon(CurrencyType));
    Refresh();
}

void UICommon_Currency_Slot::OnActivate() {
    EventListenerBehaviour::OnActivate();
    Refresh();
}

// With no player data, or no record of this currency, the text becomes 0.
void UICommon_Currency_Slot::Refresh() {
    UserCurrency* currencies = UserDataManager::Currency();
    Currency* currency = currencies ? currencies->GetCurrency(CurrencyType) : nullptr;
    if (engine::Text* amount = _txtAmount.Get())
        amount->SetText(std::to_string(currency ? currency->Amount : 0));
}

void UICommon_Currency_Slot::OnEventNotify(EVENT_TYPE eventType, const EventMessage&) {
    if (eventType == EVENT_TYPE::CURRENCY) Refresh();
}

} // namespace game
