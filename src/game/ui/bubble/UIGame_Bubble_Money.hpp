#pragma once
// The bubble over the farmer that counts up the money collected: "+{0}" with
// the running total its owner passes, popping at every change. Money stacks,
// money claims and ad money pickups each keep one for their whole life.
#include "engine/assets/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/bubble/UIGame_Bubble.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"

namespace game {

class UIGame_Bubble_Money : public UIGame_Bubble, public IMoneyBubble {
public:
    // Shows "+{0}" with the amount and pops.
    void SetPickingAmount(int amount) override;
    void SetIcon(engine::SpritePtr icon) override;
    void SetTarget(engine::Transform* target, bool follow) override {
        UIGame_Bubble::SetTarget(target, follow);
    }
    void Close() override { UIGame_Bubble::Close(); }

    engine::Image* Icon() const { return _imgIcon.Get(); }
    engine::Text* AmountText() const { return _txtPickingAmount.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_imgIcon", &UIGame_Bubble_Money::_imgIcon)
            .Field("_txtPickingAmount", &UIGame_Bubble_Money::_txtPickingAmount);
    }

private:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtPickingAmount;
};

} // namespace game
