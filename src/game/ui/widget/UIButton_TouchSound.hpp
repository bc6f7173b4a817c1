#pragma once
// Asks for the button sound when its object's button is clicked or its
// toggle turns on.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Toggle.hpp"

namespace game {

class UIButton_TouchSound : public engine::Component {
public:
    void OnClickButton();
    void OnValueChange(bool isOn);
    void OnStart() override;

    template <class F> static void Describe(F&) {}

private:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Toggle> _toggle;
    // The widgets' listeners; they end with this component.
    engine::Connection _click;
    engine::Connection _valueChanged;
};

} // namespace game
