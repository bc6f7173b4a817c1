#pragma once
// The bottom bar of the main screen: the upgrade popup, the shop, the options
// and a look at the sales counter. Shown exactly while the stage's upgrade
// office is open (refreshed on BUILD); it keeps hearing BUILD while hidden.
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Button.hpp"
#include "game/system/EventListenerBehaviour.hpp"

namespace game {

class UpgradeBuilding;

class UIScene_Bottom_Button : public EventListenerBehaviour {
public:
    void Refresh();
    void OnClickUpgrade();
    void OnClickShop();
    void OnClickOption();
    void OnClickCustomer();
    bool IsLooking() const { return _isLooking; }

    void OnStart() override;
    void OnDeactivate() override;
    void OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) override;

    template <class F> static void Describe(F& f) {
        EventListenerBehaviour::Describe(f);
        f.Field("_btnUpgrade", &UIScene_Bottom_Button::_btnUpgrade)
            .Field("_btnShop", &UIScene_Bottom_Button::_btnShop)
            .Field("_btnOption", &UIScene_Bottom_Button::_btnOption)
            .Field("_btnCustomer", &UIScene_Bottom_Button::_btnCustomer);
    }

private:
    static UpgradeBuilding* StageUpgradeBuilding();

    engine::Ref<engine::Button> _btnUpgrade;
    engine::Ref<engine::Button> _btnShop;
    engine::Ref<engine::Button> _btnOption;
    engine::Ref<engine::Button> _btnCustomer;
    bool _isLooking = false;
    // The widgets' listeners; they end with this component.
    engine::Connection _upgradeClick;
    engine::Connection _shopClick;
    engine::Connection _optionClick;
    engine::Connection _customerClick;
};

} // namespace game
