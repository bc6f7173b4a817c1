#pragma once
// The main screen's canvas: its top and bottom bars hide while a build
// sequence shows the letterbox (LETTERBOX), and its options button opens the
// options popup.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Button.hpp"
#include "game/system/EventListenerBehaviour.hpp"

namespace game {

class MainCanvas : public EventListenerBehaviour {
public:
    void OnClickOption();
    void OnStart() override;
    void OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) override;

    template <class F> static void Describe(F& f) {
        EventListenerBehaviour::Describe(f);
        f.Field("_goTop", &MainCanvas::_goTop)
            .Field("_goBottom", &MainCanvas::_goBottom)
            .Field("_btnOption", &MainCanvas::_btnOption);
    }

private:
    engine::Ref<engine::Object> _goTop;
    engine::Ref<engine::Object> _goBottom;
    engine::Ref<engine::Button> _btnOption;
};

} // namespace game
