/*
 * Fetches icons and switches widget objects without keeping state: currency and item icons are
 * looked up in the game manager's catalogues on every call, buff icons by a sprite name built from
 * the type.
 */
#include "game/ui/widget/UIWidgetHelper.hpp"
#include "game/system/SystemManager.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/text/Format.hpp"
#include "game/world/stage/currency/CurrencyData.hpp"
#include "game/world/stage/currency/CurrencyDataBase.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

engine::SpritePtr UIWidgetHelper::CurrencyIcon(CURRENCY_TYPE type) {
    CurrencyDataBase* currencies = GameManager::Currency();
    // Either the catalogue or its entry may be null; both cases end in an empty sprite pointer.
    CurrencyData* data = currencies ? currencies->GetCurrency(type) : nullptr;
    return data ? data->Icon : engine::SpritePtr();
}

engine::SpritePtr UIWidgetHelper::ItemIcon(ITEM_TYPE type) {
    ItemInfoManager* items = GameManager::Item();
    ItemInfo* item = items ? items->GetItem(type) : nullptr;
    return item ? item->Icon() : engine::SpritePtr();
}

engine::SpritePtr UIWidgetHelper::BuffIcon(BUFF_TYPE type) {
    return WorldFeedback::GetSprite(engine::Format("icon_buff_{0}", type));
}

// Acts on the whole object, so other components on it are affected too.
void UIWidgetHelper::Show(engine::Component* widget, bool show) {
    if (widget) widget->GetObject()->SetActive(show);
}

} // namespace game
