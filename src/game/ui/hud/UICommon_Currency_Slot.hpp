#pragma once
// One currency of the HUD: its icon and the player's amount as a plain
// integer (every digit, no grouping), refreshed on every CURRENCY event and
// whenever it is switched on again (switched off, it hears no events).
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/system/EventListenerBehaviour.hpp"
#include "game/userdata/UserCurrency.hpp"

namespace game {

class UICommon_Currency_Slot : public EventListenerBehaviour {
public:
    CURRENCY_TYPE CurrencyType = CURRENCY_TYPE::MONEY;

    void Refresh();
    void OnStart() override;
    void OnActivate() override;
    void OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) override;

    template <class F> static void Describe(F& f) {
        EventListenerBehaviour::Describe(f);
        f.Field("_imgIcon", &UICommon_Currency_Slot::_imgIcon)
            .Field("_txtAmount", &UICommon_Currency_Slot::_txtAmount)
            .Field("CurrencyType", &UICommon_Currency_Slot::CurrencyType);
    }

private:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtAmount;
};

} // namespace game
