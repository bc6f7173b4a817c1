#pragma once
// A farm's ad item pickup: hidden until its farm shows it with a batch of the
// farm's goods; after a watched ad the goods go one a frame into the farmer's
// carry, beyond its capacity, and the pickup hides again.
#include "engine/core/Registry.hpp"
#include "engine/core/Routine.hpp"
#include "game/world/play/adpickup/ADPickupBase.hpp"
#include "game/world/sites/farm/IFarmADItem.hpp"

namespace game {

class ADItemBehaviour : public ADPickupBase, public IFarmADItem {
public:
    void Initialize(ITEM_TYPE itemType, int amount) override;
    void SpawnADItem(int amount) override;

    ITEM_TYPE ItemType() const { return _itemType; }
    int ItemAmount() const { return _itemAmount; }
    bool IsRewarding() const { return _rewarding; }

    template <class F> static void Describe(F& f) {
        f.Field("_goModel", &ADItemBehaviour::_goModel)
            .Field("_uiADReward", &ADItemBehaviour::_label)
            .Field("_btnWatch", &ADItemBehaviour::_btnWatch)
            .Field("_itemType", &ADItemBehaviour::_itemType)
            .Field("_itemAmount", &ADItemBehaviour::_itemAmount);
    }

protected:
    void OnRewarded() override;

private:
    engine::Routine RewardRoutine();

    ITEM_TYPE _itemType = ITEM_TYPE::TOMATO;
    int _itemAmount = 0;
    bool _rewarding = false;
};

} // namespace game
