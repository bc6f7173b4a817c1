#pragma once
// Small helpers the widgets share: icons of currencies, goods and buffs, and
// showing or hiding a widget's object.
#include "engine/assets/Sprite.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/userdata/UserBuff.hpp"
#include "game/userdata/UserCurrency.hpp"

namespace engine {
class Component;
}

namespace game {

class UIWidgetHelper {
public:
    // The currency catalogue's icon of the currency, or nothing.
    static engine::SpritePtr CurrencyIcon(CURRENCY_TYPE type);
    // The item catalogue's icon of the kind of goods, or nothing.
    static engine::SpritePtr ItemIcon(ITEM_TYPE type);
    // The sprite "icon_buff_{0}" of the buff's kind, or nothing.
    static engine::SpritePtr BuffIcon(BUFF_TYPE type);
    // Shows or hides the component's object (nothing for no component).
    static void Show(engine::Component* widget, bool show);
};

} // namespace game
