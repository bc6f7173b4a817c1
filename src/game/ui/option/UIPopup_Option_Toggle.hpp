#pragma once
// An on/off row of the options popup: its toggle, an on look and an off look,
// and a callback told the toggle's new value.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

namespace game {

class UIPopup_Option_Toggle : public engine::Component {
public:
    // Shows the state without calling back, then keeps the callback.
    void Initialize(bool isOn, std::function<void(bool)> onValueChange);
    void OnValueChange(bool isOn);
    engine::Toggle* Toggle() const { return _toggleOnOff.Get(); }

    void OnCreated() override;

    template <class F> static void Describe(F& f) {
        f.Field("_imgOption", &UIPopup_Option_Toggle::_imgOption)
            .Field("_txtOption", &UIPopup_Option_Toggle::_txtOption)
            .Field("_toggleOnOff", &UIPopup_Option_Toggle::_toggleOnOff)
            .Field("_goToggleOn", &UIPopup_Option_Toggle::_goToggleOn)
            .Field("_goToggleOff", &UIPopup_Option_Toggle::_goToggleOff);
    }

private:
    void ShowLooks(bool isOn);

    engine::Ref<engine::Image> _imgOption;
    engine::Ref<engine::Text> _txtOption;
    engine::Ref<engine::Toggle> _toggleOnOff;
    engine::Ref<engine::Object> _goToggleOn;
    engine::Ref<engine::Object> _goToggleOff;
    std::function<void(bool)> _onValueChange;
    // The widgets' listeners; they end with this component.
    engine::Connection _valueChanged;
};

} // namespace game
