/*
 * Looks up a currency's or an item's icon, places the bubble over the stack and then shows each
 * count it is given. One of the two initializers comes first, as they set the icon and the target.
 */
#include "game/ui/bubble/UIGame_Bubble_Stack.hpp"

#include <string>

#include "game/world/stage/currency/CurrencyDataBase.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIGame_Bubble_Stack);

void UIGame_Bubble_Stack::SetIcon(engine::SpritePtr icon) {
    if (engine::Image* image = _imgIcon.Get()) image->SetSprite(std::move(icon));
}

void UIGame_Bubble_Stack::InitializeCurrency(CURRENCY_TYPE currencyType, engine::Transform* target) {
    CurrencyDataBase* currencies = GameManager::Currency();
    // A missing catalogue or entry leads to a null icon; the bubble is still placed and popped.
    const CurrencyData* currency = currencies ? currencies->GetCurrency(currencyType) : nullptr;
    SetIcon(currency ? currency->Icon : nullptr);
    InitializeBubble(target, false);
}

void UIGame_Bubble_Stack::InitializeItem(ITEM_TYPE itemType, engine::Transform* target) {
    ItemInfoManager* items = GameManager::Item();
    const ItemInfo* item = items ? items->GetItem(itemType) : nullptr;
    SetIcon(item ? item->Icon() : nullptr);
    InitializeBubble(target, false);
}

void UIGame_Bubble_Stack::SetStackAmount(int amount) {
    if (engine::Text* text = _txtPickingAmount.Get()) text->SetText(std::to_string(amount));
    // The new count is not compared with the old one, so repeating the same number pops again.
    Shake();
}

} // namespace game
