/*
 * Initialize sets the duration and shows the object, then OnFrame adds up frame time, feeds the
 * slider and the seconds label, and calls Close once the duration is reached.
 */
#include "game/ui/board/UIGame_Progress.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIGame_Progress);

void UIGame_Progress::Initialize(float duration, bool showTimer) {
    _duration = duration;
    _timer = 0;
    if (engine::Slider* slider = _slider.Get()) {
        slider->SetMinValue(0);
        slider->SetMaxValue(duration);
        slider->SetValue(0);
    }
    _isActive = true;
    if (engine::Text* timer = _txtTimer.Get()) timer->GetObject()->SetActive(showTimer);
    GetObject()->SetActive(true);
}

void UIGame_Progress::Close() {
    _isActive = false;
    GetObject()->SetActive(false);
}

void UIGame_Progress::OnFrame() {
    if (!_isActive) return;
    _timer += GetWorld().GetTime().deltaTime;
    engine::Slider* slider = _slider.Get();
    if (slider) slider->SetValue(_timer);
    engine::Text* timer = _txtTimer.Get();
    if (timer && timer->GetObject()->ActiveSelf()) {
        // Read after the slider was given the new time, so label and bar agree. Without a slider
        // the timer itself is used: a duration of 10 at 4 seconds leaves 6.
        const float left = slider ? slider->MaxValue() - slider->Value() : _duration - _timer;
        _timerLabel.Show(timer, left);
    }
    if (_duration <= _timer) Close();
}

} // namespace game
