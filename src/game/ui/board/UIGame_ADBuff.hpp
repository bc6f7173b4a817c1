#pragma once
// The label over a buff pickup: the buff's icon and its duration ("30s").
// Hidden when the pickup spawns, popped while the player stands on it.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/board/UIWorldPop.hpp"
#include "game/userdata/UserBuff.hpp"
#include "game/world/play/adpickup/IPickupLabel.hpp"

namespace game {

class UIGame_ADBuff : public engine::Component, public IPickupLabel {
public:
    void Initialize(BUFF_TYPE buffType, int duration);
    void ShowBuff(BUFF_TYPE buffType, int duration) override { Initialize(buffType, duration); }
    void Open() override { _pop.Open(*this); }
    void Close() override { _pop.Close(*this); }

    void OnDestroyed() override { _pop.Kill(); }

    template <class F> static void Describe(F& f) {
        f.Field("_imgIcon", &UIGame_ADBuff::_imgIcon)
            .Field("_txtEffect", &UIGame_ADBuff::_txtEffect)
            .Field("_txtDuration", &UIGame_ADBuff::_txtDuration);
    }

private:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtEffect;
    engine::Ref<engine::Text> _txtDuration;
    UIWorldPop _pop;
};

} // namespace game
