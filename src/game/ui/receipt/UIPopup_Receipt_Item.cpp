/*
 * Fills one receipt line and runs its count-up through the tween manager. Initialize sets the
 * opening texts and shows the object, then PlayTextAnimation starts an integer tween whose
 * completion writes the price and punches its scale. The callbacks hold handles instead of the
 * component, so a text that goes away mid-count is skipped.
 */
#include "game/ui/receipt/UIPopup_Receipt_Item.hpp"

#include <string>

#include "engine/core/Object.hpp"
#include "engine/text/Format.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/world/stage/item/ItemInfo.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPopup_Receipt_Item);

void UIPopup_Receipt_Item::Initialize(const ItemRequirement& itemRequirement, float duration) {
    const ItemInfo* info = itemRequirement.ItemInfo;
    // Without item info the icon is cleared and the name falls back to the required item type.
    _spec = info ? info->Spec : nullptr;
    if (engine::Image* icon = _imgIcon.Get()) icon->SetSprite(info ? info->Icon() : engine::SpritePtr());
    if (engine::Text* name = _txtName.Get())
        name->SetText(
            std::string(engine::EnumName(_spec ? _spec->itemType : itemRequirement.RequireItemType)));
    if (engine::Text* amount = _txtAmount.Get()) amount->SetText("x0");
    if (engine::Text* price = _txtPrice.Get()) price->SetText("");
    GetObject()->SetActive(true);
    PlayTextAnimation(itemRequirement, duration);
}

void UIPopup_Receipt_Item::PlayTextAnimation(const ItemRequirement& itemRequirement, float duration) {
    engine::TweenManager& tweens = engine::TweenManager::Current();
    engine::Text* amountText = _txtAmount.Get();
    // Ends a count still running on this text, so two tweens never write the same label.
    if (amountText) tweens.Kill(amountText->GetObject());
    engine::Ref<engine::Text> amount = amountText;
    engine::Ref<engine::Text> price = _txtPrice.Get();
    const int total = itemRequirement.GetTotalPrice();
    auto count = tweens.NumberInt(0, itemRequirement.RequireItemAmount, duration, [amount](int value) {
        if (amount) amount->SetText(engine::Format("x{0}", value));
    });
    // The total was computed up front, so the callback does not depend on the caller's requirement
    // still existing.
    count->SetEase(engine::Ease::Linear).OnComplete([price, total] {
        if (!price) return;
        price->SetText(engine::Format("= ${0}", total));
        engine::TweenManager& t = engine::TweenManager::Current();
        t.Kill(price->GetObject(), true);
        t.PunchScale(price->GetTransform(), engine::Vec3(0.2f), 0.5f, 1, 0)->SetTarget(price->GetObject());
    });
    // Tags the count with the amount's object, which is what the Kill above finds on a replay.
    if (amountText) count->SetTarget(amountText->GetObject());
}

} // namespace game
