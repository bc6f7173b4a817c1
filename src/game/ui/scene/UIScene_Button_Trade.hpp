#pragma once
// The trade button: hidden until the truck waits at the farm (TRADE true),
// hidden again when it leaves; a press looks at the truck for 2 s.
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Button.hpp"
#include "game/system/EventListenerBehaviour.hpp"

namespace game {

class BuildingBehaviour;

class UIScene_Button_Trade : public EventListenerBehaviour {
public:
    void OnClickCustomer();
    bool IsLooking() const { return _isLooking; }

    void OnStart() override;
    void OnDeactivate() override;
    void OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) override;

    template <class F> static void Describe(F& f) {
        EventListenerBehaviour::Describe(f);
        f.Field("_button", &UIScene_Button_Trade::_button);
    }

private:
    static BuildingBehaviour* StageTruck();

    engine::Ref<engine::Button> _button;
    engine::Ref<BuildingBehaviour> _jeepBuilding;
    bool _isLooking = false;
    // The widgets' listeners; they end with this component.
    engine::Connection _click;
};

} // namespace game
