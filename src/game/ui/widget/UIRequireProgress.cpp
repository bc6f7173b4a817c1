/*
 * Keeps the required and delivered counts and pushes them to the bar and the text, skipping either
 * when unset.
 */
#include "game/ui/widget/UIRequireProgress.hpp"

#include <string>

namespace game {

void UIRequireProgress::SetRequireAmount(int requireAmount) {
    _requireAmount = requireAmount;
    if (engine::Slider* slider = _sliderAmount.Get()) {
        slider->SetMaxValue(static_cast<float>(requireAmount));
        slider->SetValue(static_cast<float>(_amount));
    }
    if (engine::Text* text = _txtAmount.Get()) text->SetText(std::to_string(requireAmount));
}

void UIRequireProgress::AddProgress(int amount) {
    _amount += amount;
    if (engine::Slider* slider = _sliderAmount.Get()) slider->SetValue(static_cast<float>(_amount));
    // The bar shows the total and the text the rest: with 5 required, adding 2 and then 1 gives 3
    // and 2.
    if (engine::Text* text = _txtAmount.Get()) text->SetText(std::to_string(_requireAmount - _amount));
}

} // namespace game
