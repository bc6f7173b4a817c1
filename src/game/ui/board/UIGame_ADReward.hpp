/*
 * Passes a pickup's item and amount from ShowItem on to Initialize, while Open and Close hand this
 * widget to a pop helper held by value, so each label has its own animation state.
 */
#pragma once
// The label over an ad item pickup: the good's icon and how many it gives.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/ui/board/UIWorldPop.hpp"
#include "game/world/play/adpickup/IPickupLabel.hpp"

namespace game {

class UIGame_ADReward : public engine::Component, public IPickupLabel {
public:
    void Initialize(ITEM_TYPE itemType, int amount);
    void ShowItem(ITEM_TYPE itemType, int amount) override { Initialize(itemType, amount); }
    void Open() override { _pop.Open(*this); }
    void Close() override { _pop.Close(*this); }

    // A shrink may still be under way when the label is destroyed, so the tweens must end with it.
    void OnDestroyed() override { _pop.Kill(); }

    template <class F> static void Describe(F& f) {
        f.Field("_imgIcon", &UIGame_ADReward::_imgIcon).Field("_txtAmount", &UIGame_ADReward::_txtAmount);
    }

private:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtAmount;
    UIWorldPop _pop;
};

} // namespace game
