// The three ad pickup labels share their show and hide motion (UIWorldPop).
#include <string>

#include "engine/core/Object.hpp"
#include "engine/text/Format.hpp"
#include "game/ui/board/UIGame_ADBuff.hpp"
#include "game/ui/board/UIGame_ADMoney.hpp"
#include "game/ui/board/UIGame_ADReward.hpp"
#include "game/ui/widget/UIWidgetHelper.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIGame_ADBuff);
ENGINE_REGISTER_COMPONENT(UIGame_ADMoney);
ENGINE_REGISTER_COMPONENT(UIGame_ADReward);

// Ends by switching its own object off, so calling it while the label is showing hides it. Parts
// that are not assigned are skipped.
void UIGame_ADBuff::Initialize(BUFF_TYPE buffType, int duration) {
    if (engine::Image* icon = _imgIcon.Get()) icon->SetSprite(UIWidgetHelper::BuffIcon(buffType));
    if (engine::Text* text = _txtDuration.Get()) text->SetText(engine::Format("{0}s", duration));
    GetObject()->SetActive(false);
}

// Shows the bare number without a unit, then hides the label as the buff label does.
void UIGame_ADMoney::Initialize(int amount) {
    if (engine::Text* text = _txtAmount.Get()) text->SetText(engine::Format("{0}", amount));
    GetObject()->SetActive(false);
}

// The icon is chosen by item type and the amount is plain text; here too filling the label leaves
// it hidden until it is opened.
void UIGame_ADReward::Initialize(ITEM_TYPE itemType, int amount) {
    if (engine::Image* icon = _imgIcon.Get()) icon->SetSprite(UIWidgetHelper::ItemIcon(itemType));
    if (engine::Text* text = _txtAmount.Get()) text->SetText(std::to_string(amount));
    GetObject()->SetActive(false);
}

} // namespace game
