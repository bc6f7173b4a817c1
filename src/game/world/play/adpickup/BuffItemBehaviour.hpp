#pragma once
// A buff pickup, made by a buff spawner: after a watched ad the farmer gets
// its timed buff, and the next buff cycle comes when that buff runs out.
#include "engine/core/Registry.hpp"
#include "game/world/play/adpickup/ADPickupBase.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"

namespace game {

class BuffItemBehaviour : public ADPickupBase, public IBuffPickup {
public:
    void Initialize(BUFF_TYPE buffType, int duration);
    BUFF_TYPE BuffType() const override { return _buffType; }
    int Duration() const { return _duration; }

    template <class F> static void Describe(F& f) {
        f.Field("_goModel", &BuffItemBehaviour::_goModel)
            .Field("_uiADBuff", &BuffItemBehaviour::_label)
            .Field("_btnWatch", &BuffItemBehaviour::_btnWatch)
            .Field("BuffType", &BuffItemBehaviour::_buffType);
    }

protected:
    void OnStart() override;
    void OnRewarded() override;

private:
    BUFF_TYPE _buffType = BUFF_TYPE::MOVE_SPEED;
    int _duration = 0;
};

} // namespace game
