#pragma once
// The tree button: shown once the displayed level reaches TREE_UNLOCK
// (refreshed on LEVEL); a press opens the upgrade tree popup.
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Button.hpp"
#include "game/system/EventListenerBehaviour.hpp"

namespace game {

class UIScene_Button_Tree : public EventListenerBehaviour {
public:
    void Refresh();
    void OnClickUpgrade();

    void OnStart() override;
    void OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) override;

    template <class F> static void Describe(F& f) {
        EventListenerBehaviour::Describe(f);
        f.Field("_button", &UIScene_Button_Tree::_button);
    }

private:
    engine::Ref<engine::Button> _button;
    // The widgets' listeners; they end with this component.
    engine::Connection _click;
};

} // namespace game
