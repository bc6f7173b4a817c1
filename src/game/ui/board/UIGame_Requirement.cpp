#include "game/ui/board/UIGame_Requirement.hpp"

#include <string>

#include "engine/core/Object.hpp"
#include "game/ui/widget/UIWidgetHelper.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIGame_Requirement);

void UIGame_Requirement::Initialize(ITEM_TYPE itemType, int requireItemAmount) {
    _requireAmount = requireItemAmount;
    _amount = 0;
    if (engine::Image* icon = _imgIcon.Get()) icon->SetSprite(UIWidgetHelper::ItemIcon(itemType));
    if (engine::Text* text = _txtAmount.Get()) {
        text->SetText(std::to_string(requireItemAmount));
        text->GetObject()->SetActive(true);
    }
    if (engine::Slider* slider = _sliderAmount.Get()) {
        slider->SetMaxValue(static_cast<float>(requireItemAmount));
        slider->SetValue(0);
    }
    UIWidgetHelper::Show(_imgCheck.Get(), false);
    GetObject()->SetActive(true);
}

void UIGame_Requirement::AddAmount(int amount) {
    _amount += amount;
    if (engine::Slider* slider = _sliderAmount.Get()) slider->SetValue(static_cast<float>(_amount));
    if (engine::Text* text = _txtAmount.Get()) text->SetText(std::to_string(_requireAmount - _amount));
    if (IsComplete()) {
        UIWidgetHelper::Show(_imgCheck.Get(), true);
        UIWidgetHelper::Show(_txtAmount.Get(), false);
    }
}

} // namespace game
