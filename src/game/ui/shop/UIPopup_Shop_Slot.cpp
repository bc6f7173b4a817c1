/*
 * Looks up the slot's pack in the user's shop, writes its amount and price, and passes a click on
 * as a purchase. Initialize can run again at any time: it binds the button once but looks the item
 * up afresh, and OnClick uses the item found last.
 */
#include "game/ui/shop/UIPopup_Shop_Slot.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/text/Parse.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPopup_Shop_Slot);

void UIPopup_Shop_Slot::Initialize() {
    if (!_isBound) {
        _isBound = true;
        if (engine::Button* b = _button.Get()) _click = b->onClick.Connect([this] { OnClick(); });
    }
    UserShop* shop = UserDataManager::Shop();
    _shopItem = shop ? shop->GetShopItem(engine::ToLowerAscii(ProductID)) : nullptr;
    if (!_shopItem || !_shopItem->Spec) {
        // An item without a table row is dropped too, so OnClick and Item() see no half-filled
        // pack.
        _shopItem = nullptr;
        if (!_isMissingReported) {
            _isMissingReported = true;
            engine::Log::Error("Shop: the slot \"" + GetObject()->Name() + "\" sells \"" + ProductID +
                               "\", which is not in the shop table; the slot is hidden");
        }
        GetObject()->SetActive(false);
        return;
    }
    // The cast comes before the multiplication, so the product is formed in 64 bits: 3,000,000
    // times 1,000 is 3,000,000,000, beyond a 32-bit int.
    const SpecShop& row = *_shopItem->Spec;
    // A cash pack gives the stage's income value times its amount.
    const long long amount = row.reward == REWARD_TYPE::CASH
                                 ? static_cast<long long>(GameManager::GetGoldValue()) * row.amount
                                 : row.amount;
    if (engine::Text* t = _txtAmount.Get()) t->SetText(std::to_string(amount));
    if (engine::Text* t = _txtPrice.Get()) t->SetText(_shopItem->GetPriceString());
    // Also shows a slot again that an earlier Initialize had hidden.
    GetObject()->SetActive(!_shopItem->IsSoldOut());
}

void UIPopup_Shop_Slot::OnClick() {
    UserShop* shop = UserDataManager::Shop();
    if (shop && _shopItem && _shopItem->Spec) shop->TryPurchase(_shopItem->Spec->packageID);
}

} // namespace game
