/*
 * Connects to whichever of a button and a toggle sits on the same object at start, and sends both
 * through one play call.
 */
#include "game/ui/widget/UIButton_TouchSound.hpp"
#include "game/system/SystemManager.hpp"

#include "engine/core/Object.hpp"
#include "game/system/SoundManager.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIButton_TouchSound);

void UIButton_TouchSound::OnStart() {
    _button = GetObject()->GetComponent<engine::Button>();
    _toggle = GetObject()->GetComponent<engine::Toggle>();
    if (engine::Button* button = _button.Get()) _click = button->onClick.Connect([this] { OnClickButton(); });
    if (engine::Toggle* toggle = _toggle.Get())
        _valueChanged = toggle->onValueChanged.Connect([this](bool isOn) { OnValueChange(isOn); });
}

void UIButton_TouchSound::OnClickButton() {
    if (SoundManager* sound = SystemManager::Get<SoundManager>()) sound->PlayButtonSound();
}

// Turning off is silent, so when one toggle of a group replaces another, the two value changes
// give one sound.
void UIButton_TouchSound::OnValueChange(bool isOn) {
    if (isOn) OnClickButton();
}

} // namespace game
