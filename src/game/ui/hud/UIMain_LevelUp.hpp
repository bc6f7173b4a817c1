#pragma once
// The level badge: the displayed level (stored level + 1), the experience
// "1,250/3,000" and its bar, refreshed on every LEVEL event and whenever it
// is switched on again (switched off, it hears no events).
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/system/EventListenerBehaviour.hpp"

namespace game {

class UIMain_LevelUp : public EventListenerBehaviour {
public:
    void Refresh();
    void OnStart() override { Refresh(); }
    void OnActivate() override {
        EventListenerBehaviour::OnActivate();
        Refresh();
    }
    void OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) override;

    template <class F> static void Describe(F& f) {
        EventListenerBehaviour::Describe(f);
        f.Field("_txtLevel", &UIMain_LevelUp::_txtLevel)
            .Field("_txtExp", &UIMain_LevelUp::_txtExp)
            .Field("_sliderExp", &UIMain_LevelUp::_sliderExp);
    }

private:
    engine::Ref<engine::Text> _txtLevel;
    engine::Ref<engine::Text> _txtExp;
    engine::Ref<engine::Slider> _sliderExp;
};

} // namespace game
