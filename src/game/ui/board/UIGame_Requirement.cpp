/*
 * Sets up a row for one item and its required amount, then passes deliveries to the inherited
 * progress until the requirement is met.
 */
#include "game/ui/board/UIGame_Requirement.hpp"

#include "engine/core/Object.hpp"
#include "game/ui/widget/UIWidgetHelper.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIGame_Requirement);

void UIGame_Requirement::Initialize(ITEM_TYPE itemType, int requireItemAmount) {
    _amount = 0;
    if (engine::Image* icon = _imgIcon.Get()) icon->SetSprite(UIWidgetHelper::ItemIcon(itemType));
    SetRequireAmount(requireItemAmount);
    UIWidgetHelper::Show(_txtAmount.Get(), true);
    UIWidgetHelper::Show(_imgCheck.Get(), false);
    GetObject()->SetActive(true);
}

void UIGame_Requirement::AddAmount(int amount) {
    AddProgress(amount);
    // Reaching or passing the requirement both count as complete, and further calls just repeat
    // the swap.
    if (IsComplete()) {
        UIWidgetHelper::Show(_imgCheck.Get(), true);
        UIWidgetHelper::Show(_txtAmount.Get(), false);
    }
}

} // namespace game
