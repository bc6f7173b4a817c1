#pragma once
// One pack of the shop, bound by its product id (any case) to a row of the
// shop table: what it gives (a cash pack grows with the stage's income) and
// its price. A sold-out one-time pack is hidden, and so is a slot whose
// product id has no shop row (reported once).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class ShopItem;

class UIPopup_Shop_Slot : public engine::Component {
public:
    std::string ProductID;

    void Initialize();
    void OnClick();
    const ShopItem* Item() const { return _shopItem; }

    template <class F> static void Describe(F& f) {
        f.Field("ProductID", &UIPopup_Shop_Slot::ProductID)
            .Field("_imgIcon", &UIPopup_Shop_Slot::_imgIcon)
            .Field("_txtAmount", &UIPopup_Shop_Slot::_txtAmount)
            .Field("_txtPrice", &UIPopup_Shop_Slot::_txtPrice)
            .Field("_button", &UIPopup_Shop_Slot::_button);
    }

private:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtAmount;
    engine::Ref<engine::Text> _txtPrice;
    engine::Ref<engine::Button> _button;
    ShopItem* _shopItem = nullptr;
    bool _isBound = false;
    bool _isMissingReported = false;
    // The widgets' listeners; they end with this component.
    engine::Connection _click;
};

} // namespace game
