/*
 * Keeps the on and off looks in step with the toggle and reports its changes to one callback.
 */
#include "game/ui/option/UIPopup_Option_Toggle.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPopup_Option_Toggle);

void UIPopup_Option_Toggle::OnCreated() {
    if (engine::Toggle* toggle = _toggleOnOff.Get())
        _valueChanged = toggle->onValueChanged.Connect([this](bool isOn) { OnValueChange(isOn); });
}

void UIPopup_Option_Toggle::ShowLooks(bool isOn) {
    if (engine::Object* on = _goToggleOn.Get()) on->SetActive(isOn);
    if (engine::Object* off = _goToggleOff.Get()) off->SetActive(!isOn);
}

void UIPopup_Option_Toggle::Initialize(bool isOn, std::function<void(bool)> onValueChange) {
    ShowLooks(isOn);
    // No callback is held while SetIsOn runs, so a change it raises stops at the looks. They are
    // set directly above, which covers a toggle that already holds isOn.
    _onValueChange = nullptr;
    if (engine::Toggle* toggle = _toggleOnOff.Get()) toggle->SetIsOn(isOn);
    _onValueChange = std::move(onValueChange);
}

void UIPopup_Option_Toggle::OnValueChange(bool isOn) {
    ShowLooks(isOn);
    if (_onValueChange) _onValueChange(isOn);
}

} // namespace game
