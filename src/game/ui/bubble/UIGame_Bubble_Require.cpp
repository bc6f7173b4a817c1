/*
 * Fills an order bubble and colours its patience ring. Initialize clears what an earlier order
 * left, SetRequireAmount then sets the goal, and AddAmount and SetWaitTimer update the bubble
 * while the customer waits.
 */
#include "game/ui/bubble/UIGame_Bubble_Require.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIGame_Bubble_Require);

void UIGame_Bubble_Require::ShowWaitTimer(bool show) {
    if (engine::Image* ring = _imgWaitTimer.Get()) ring->GetObject()->SetActive(show);
}

void UIGame_Bubble_Require::Initialize(engine::Transform* target, const ItemInfo* item) {
    if (engine::Image* icon = _imgIcon.Get()) icon->SetSprite(item ? item->Icon() : nullptr);
    if (engine::Slider* slider = _sliderAmount.Get()) {
        slider->SetMaxValue(0);
        slider->SetValue(0);
    }
    ShowWaitTimer(false);
    // The delivered count is reset along with the bar, or a reused bubble would start with the
    // last order's deliveries.
    _amount = 0;
    InitializeBubble(target, true);
    GetObject()->SetActive(true);
}

void UIGame_Bubble_Require::SetRequireAmount(int requireItemAmount) {
    UIRequireProgress::SetRequireAmount(requireItemAmount);
}

void UIGame_Bubble_Require::AddAmount(int amount) {
    AddProgress(amount);
    Shake();
}

void UIGame_Bubble_Require::SetWaitTimer(float waitTime) {
    const int orderWaitTime = GameManager::Config().CUSTOMER_ORDER_WAIT_TIME;
    // Without a waiting time there is no share to show.
    if (orderWaitTime <= 0) {
        ShowWaitTimer(false);
        return;
    }
    // With an order waiting time of 50, 12.5 seconds left give 0.25, a quarter ring in red; 25
    // give 0.5 in yellow; 60 give 1.2, which hides the ring.
    const float f = waitTime / static_cast<float>(orderWaitTime);
    if (engine::Image* ring = _imgWaitTimer.Get()) {
        ring->SetFillAmount(f);
        if (f <= RED_SHARE)
            ring->SetColor(engine::Color(1, 0, 0, 1));
        else if (f <= YELLOW_SHARE)
            ring->SetColor(engine::Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 1));
        else
            ring->SetColor(engine::Color(0, 1, 0, 1));
    }
    ShowWaitTimer(f <= 1);
}

} // namespace game
