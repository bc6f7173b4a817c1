#pragma once
// A farm building: it makes the field that fits its level, keeps an output
// stack beside it (filled by workers, emptied by the player), registers the
// field's work for workers and its product as a counter demand, offers an ad
// pickup of its product every 300 s while open, and gives an income value.
//
// Level row values: value1 product item row id, value2 growth time in
// seconds, value4 goods given by the ad pickup, value5 output stack limit.
#include <memory>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/farm/Farm.hpp"
#include "game/world/sites/farm/WorkerTask.hpp"
#include "game/world/sites/stack/ItemStackArea.hpp"

namespace game {

class IFarmADItem;
class SpecItem;

class FarmBuilding : public BuildingBehaviour {
public:
    static constexpr float AD_ITEM_INTERVAL = 300.0f;

    void Initialize() override;
    // Replaces the field with a fresh one for the current level.
    void InstantiateFarm();
    void ActiveBuilding() override;
    // Starts the farm build sequence on this building.
    void OnBuild() override;
    engine::Transform* GetGuideTarget(QUEST_TYPE questType, int flag) override;
    int GetGoldValue() override;
    // The whole part of growthSeconds / 60 x price x plants, reckoned in whole
    // numbers so that a product that comes out whole is never rounded down.
    static int GoldValue(int growthSeconds, int price, int plants);

    game::Farm* Farm() const { return _farm.Get(); }
    ItemStackArea* GetItemStackArea() const { return _itemStackArea.Get(); }
    const std::shared_ptr<FarmTask>& Task() const { return _task; }
    engine::Object* ADItem() const { return _adItem.Get(); }
    float ADItemTimer() const { return _adItemTimer; }

    template <class F> static void Describe(F& f) {
        BuildingBehaviour::Describe(f);
        f.Field("_displayFarm", &FarmBuilding::_displayFarm)
            .Field("_itemStackArea", &FarmBuilding::_itemStackArea)
            .Field("_adItemParent", &FarmBuilding::_adItemParent);
    }

    void OnFrame() override;

protected:
    void OnDestroyed() override;

private:
    IFarmADItem* ADItemPickup() const;
    ITEM_TYPE ProductType() const;

    engine::Ref<engine::Object> _displayFarm;
    engine::Ref<ItemStackArea> _itemStackArea;
    engine::Ref<engine::Object> _adItemParent;
    engine::Ref<engine::Object> _adItem;
    engine::Ref<game::Farm> _farm;
    const SpecItem* _specItem = nullptr;
    std::shared_ptr<FarmTask> _task;
    float _adItemTimer = 0;
};

} // namespace game
