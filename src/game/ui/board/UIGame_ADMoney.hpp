/*
 * Passes a pickup's amount from ShowMoney on to Initialize, and its show and hide requests to a
 * pop helper that animates this widget.
 */
#pragma once
// The label over an ad money pickup: the amount it pays.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/board/UIWorldPop.hpp"
#include "game/world/play/adpickup/IPickupLabel.hpp"

namespace game {

class UIGame_ADMoney : public engine::Component, public IPickupLabel {
public:
    void Initialize(int amount);
    void ShowMoney(int amount) override { Initialize(amount); }
    void Open() override { _pop.Open(*this); }
    void Close() override { _pop.Close(*this); }

    // The pop keeps its tweens between uses, so they are ended here together with the widget they
    // move.
    void OnDestroyed() override { _pop.Kill(); }

    template <class F> static void Describe(F& f) { f.Field("_txtAmount", &UIGame_ADMoney::_txtAmount); }

private:
    engine::Ref<engine::Text> _txtAmount;
    UIWorldPop _pop;
};

} // namespace game
