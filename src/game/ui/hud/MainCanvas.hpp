#pragma once
// The main screen's canvas: its top and bottom bars hide while a build
// sequence shows the letterbox (LETTERBOX), and its options button opens the
// options popup. In a landscape window the guide panel docks at the top
// right, under the options button: the portrait layout hangs it over the
// middle of the screen, where a wide screen shows the farmer and the boards
// over the buildings around him.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/system/EventListenerBehaviour.hpp"

namespace game {

class MainCanvas : public EventListenerBehaviour {
public:
    void OnClickOption();
    void OnStart() override;
    void OnFrame() override;
    bool IsLandscapeLayout() const { return _landscape; }
    void OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) override;

    template <class F> static void Describe(F& f) {
        EventListenerBehaviour::Describe(f);
        f.Field("_goTop", &MainCanvas::_goTop)
            .Field("_goBottom", &MainCanvas::_goBottom)
            .Field("_btnOption", &MainCanvas::_btnOption)
            .Field("_guidePanel", &MainCanvas::_guidePanel);
    }

private:
    engine::Ref<engine::Object> _goTop;
    engine::Ref<engine::Object> _goBottom;
    engine::Ref<engine::Button> _btnOption;
    engine::Ref<engine::RectTransform> _guidePanel;
    // The guide panel's place in the portrait layout, kept while docked.
    struct Place {
        engine::Vec2 anchorMin, anchorMax, pivot, position;
    };
    Place _portraitPlace{};
    bool _landscape = false;
    // The widgets' listeners; they end with this component.
    engine::Connection _optionClick;
};

} // namespace game
