/*
 * Applies one enabled state to both the button and its caption's colour, skipping whichever
 * reference is unset.
 */
#include "game/ui/widget/UICommon_Button.hpp"

#include "game/specdata/Localize.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UICommon_Button);

void UICommon_Button::SetInteractable(bool isOn) {
    if (engine::Button* button = _button.Get()) button->SetInteractable(isOn);
    // This class recolours the caption only here, so disabling the button directly leaves the
    // colour unchanged.
    if (engine::Text* caption = _txtButton.Get())
        caption->SetColor(isOn ? _activeTextColor : _inactiveTextColor);
}

void UICommon_Button::SetTextKey(std::string_view key) {
    if (engine::Text* caption = _txtButton.Get()) caption->SetText(Localize::GetString(key));
}

} // namespace game
