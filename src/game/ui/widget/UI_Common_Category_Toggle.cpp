/*
 * Routes a tab's clicks through a function that decides the toggle's state, and lets the toggle's
 * change signal update the look. InitializeListener wires both signals; the function is read at
 * click time, so AddClickListener may come before or after it, and a later call replaces the
 * earlier function.
 */
#include "game/ui/widget/UI_Common_Category_Toggle.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UI_Common_Category_Toggle);

void UI_Common_Category_Toggle::InitializeListener() {
    if (_isInitialize) return;
    _isInitialize = true;
    if (engine::Button* button = _button.Get()) {
        // Clears every listener the button already has, including ones connected by others.
        button->onClick.DisconnectAll();
        _click = button->onClick.Connect([this] { OnClickToggle(); });
    }
    if (engine::Toggle* toggle = _toggle.Get())
        _valueChanged = toggle->onValueChanged.Connect([this](bool isOn) { OnValueChange(isOn); });
}

void UI_Common_Category_Toggle::OnClickToggle() {
    // Without a function the tab turns on; a false answer sets the toggle off instead of leaving
    // it as it was.
    if (engine::Toggle* toggle = _toggle.Get()) toggle->SetIsOn(_toggleFunc ? _toggleFunc(_argument) : true);
}

void UI_Common_Category_Toggle::OnValueChange(bool isOn) {
    if (engine::Object* on = _goIsOn.Get()) on->SetActive(isOn);
    SetTextColor(isOn ? engine::Color(0, 0, 0, 1) : OFF_TEXT_COLOR);
}

void UI_Common_Category_Toggle::AddClickListener(std::function<bool(int)> onClick, int argument) {
    _toggleFunc = std::move(onClick);
    _argument = argument;
}

void UI_Common_Category_Toggle::SetSubObject(bool isActive) {
    if (engine::Object* sub = _subObject.Get()) sub->SetActive(isActive);
}

void UI_Common_Category_Toggle::SetText(const std::string& text) {
    if (!_txt) _txt = GetObject()->GetComponentInChildren<engine::Text>(true);
    if (engine::Text* caption = _txt.Get()) caption->SetText(text);
}

void UI_Common_Category_Toggle::SetTextColor(const engine::Color& color) {
    if (engine::Text* caption = _txt.Get()) caption->SetColor(color);
}

} // namespace game
