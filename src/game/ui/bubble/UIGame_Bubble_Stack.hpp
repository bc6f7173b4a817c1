#pragma once
// The count bubble over a stack: a money stack's laid-out amount or a pile's
// number of goods, in plain digits, with the currency's or the item's icon.
// It stands where it was placed (it does not follow) and pops at every count.
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/ui/bubble/UIGame_Bubble.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"

namespace game {

class UIGame_Bubble_Stack : public UIGame_Bubble, public IStackBubble {
public:
    // The currency's icon, placed over the target and popped.
    void InitializeCurrency(CURRENCY_TYPE currencyType, engine::Transform* target) override;
    // The item's icon, placed over the target and popped.
    void InitializeItem(ITEM_TYPE itemType, engine::Transform* target) override;
    // Shows the count and pops.
    void SetStackAmount(int amount) override;
    void Close() override { UIGame_Bubble::Close(); }

    engine::Image* Icon() const { return _imgIcon.Get(); }
    engine::Text* AmountText() const { return _txtPickingAmount.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_imgIcon", &UIGame_Bubble_Stack::_imgIcon)
            .Field("_txtPickingAmount", &UIGame_Bubble_Stack::_txtPickingAmount);
    }

private:
    void SetIcon(engine::SpritePtr icon);

    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtPickingAmount;
};

} // namespace game
