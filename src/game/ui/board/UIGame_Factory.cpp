/*
 * Fills a factory's board and runs its countdown. Initialize sets the goods and the required
 * amount that Place later compares against; StartProgress sets a duration that OnFrame counts up
 * to before calling StopProgress. A duration of 0 means that nothing is running.
 */
#include "game/ui/board/UIGame_Factory.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "engine/text/Format.hpp"
#include "game/ui/widget/UIWidgetHelper.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIGame_Factory);

namespace {
void SetIcon(const engine::Ref<engine::Image>& image, ITEM_TYPE item) {
    if (engine::Image* i = image.Get()) i->SetSprite(UIWidgetHelper::ItemIcon(item));
}
void SetLabel(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}
} // namespace

void UIGame_Factory::Initialize(ITEM_TYPE requireItem, ITEM_TYPE resultItem, int requireAmount,
                                int productAmount) {
    SetIcon(_imgRequireItem, requireItem);
    SetIcon(_imgPlaceItem, requireItem);
    SetLabel(_txtRequireAmount, std::to_string(requireAmount));
    // A single product leaves this label empty, while the result amount below shows the number
    // even for 1.
    SetLabel(_txtProductAmount, productAmount >= 2 ? engine::Format("x{0}", productAmount) : std::string());
    SetIcon(_imgResultItem, resultItem);
    SetLabel(_txtResultAmount, std::to_string(productAmount));
    _requireAmount = requireAmount;
    if (engine::Slider* slider = _slider.Get()) slider->SetValue(0);
    SetLabel(_txtTimer, "");
}

void UIGame_Factory::Place(int placeAmount) {
    if (engine::Text* placed = _txtPlacedAmount.Get()) {
        placed->SetText(engine::Format("{0}/{1}", placeAmount, _requireAmount));
        // With 6 required, 4 shows red and 6 already shows white.
        placed->SetColor(placeAmount < _requireAmount ? SHORT_COLOR : ENOUGH_COLOR);
    }
}

// A duration of 0 or less never starts, because OnFrame returns at once.
void UIGame_Factory::StartProgress(float duration) {
    _duration = duration;
    if (engine::Slider* slider = _slider.Get()) slider->SetMaxValue(duration);
    _timer = 0;
}

void UIGame_Factory::StopProgress() {
    _duration = 0;
    if (engine::Slider* slider = _slider.Get()) slider->SetValue(0);
    SetLabel(_txtTimer, "");
}

void UIGame_Factory::OnFrame() {
    if (_duration <= 0) return;
    _timer += GetWorld().GetTime().deltaTime;
    float left = _duration - _timer;
    if (engine::Slider* slider = _slider.Get()) {
        slider->SetValue(_timer);
        // With a slider, the time left is read back from it so that label and bar agree.
        left = slider->MaxValue() - slider->Value();
    }
    _timerLabel.Show(_txtTimer.Get(), left);
    // Comes last, so the cleared label and bar are not overwritten in the final frame.
    if (_duration <= _timer) StopProgress();
}

} // namespace game
