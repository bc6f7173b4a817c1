/*
 * Passes each change of the slider on to the active look and then to the caller's callback.
 */
#include "game/ui/option/UIPopup_Option_Slider.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPopup_Option_Slider);

void UIPopup_Option_Slider::OnCreated() {
    if (engine::Slider* slider = _slider.Get())
        _valueChanged = slider->onValueChanged.Connect([this](float value) { OnValueChange(value); });
}

void UIPopup_Option_Slider::Initialize(float value, std::function<void(float)> onValueChange) {
    // Stored before SetValue, so a change raised by setting the start value already reaches the
    // caller.
    _onValueChange = std::move(onValueChange);
    if (engine::Slider* slider = _slider.Get()) slider->SetValue(value);
}

void UIPopup_Option_Slider::OnValueChange(float value) {
    // A value of exactly 0 hides the look.
    if (engine::Object* active = _goActive.Get()) active->SetActive(value > 0);
    if (_onValueChange) _onValueChange(value);
}

} // namespace game
