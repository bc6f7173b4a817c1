#pragma once
// A field of one crop at one farm level (a template per product and level):
// its plants grow together on one timer; when every plant has been harvested
// the field starts growing again.
//
//   farm->Initialize(specItem, value2, stack);   // growth time after FARM_GROWTH_SPEED
//   farm->StartGrowth(1);                        // 3 in the farm build sequence
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/world/sites/farm/WorkerTask.hpp"

namespace game {

class CharacterBehaviour;
class ItemInfo;
class ItemStackArea;
class Plant;
class SpecItem;

class Farm : public engine::Component {
public:
    // Template data: the product and building level the field is made for,
    // its workers' area and its plants.
    ITEM_TYPE ItemType = ITEM_TYPE::TOMATO;
    int Level = 0;
    TASK_TYPE TaskType = TASK_TYPE::Area1;
    std::vector<engine::Ref<Plant>> Plants;

    void Initialize(const SpecItem* specItem, float duration, ItemStackArea* itemStackArea);
    void StartGrowth(int growthSpeed);
    void OnHarvest(Plant* plant, CharacterBehaviour* character);

    bool IsGrowing() const { return _isGrowing; }
    // The current cycle's duration in seconds.
    float GetRequireTime() const;
    ItemStackArea* GetItemStackArea() const { return _itemStackArea.Get(); }
    ItemInfo* GetItemInfo() const { return _itemInfo; }
    float Timer() const { return _timer; }

    template <class F> static void Describe(F& f) {
        f.Field("_progressIndicator", &Farm::_progressIndicator)
            .Field("ItemType", &Farm::ItemType)
            .Field("Level", &Farm::Level)
            .Field("TaskType", &Farm::TaskType)
            .Field("Plants", &Farm::Plants);
    }

    void OnFrame() override;

private:
    engine::Ref<engine::Object> _progressIndicator;
    float _timer = 0;
    float _requireTime = 0;
    bool _isGrowing = false;
    ItemInfo* _itemInfo = nullptr;
    float _growthSpeed = 1;
    engine::Ref<ItemStackArea> _itemStackArea;
};

} // namespace game
