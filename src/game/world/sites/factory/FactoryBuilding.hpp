#pragma once
// A factory building: it makes its factory from the factory template of its
// product, keeps the factory's cycle in step with its level row and offers
// the product to the counter's customers while open.
//
// Level row values: value1 product item row id, value2 input item row id,
// value3 inputs per product, value4 production time in seconds, value5
// output stack limit. A level change keeps the placed inputs.
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"

namespace game {

class Factory;
class SpecItem;

class FactoryBuilding : public BuildingBehaviour {
public:
    void Initialize() override;
    void RefreshFactorySpec();
    void ActiveBuilding() override;
    engine::Transform* GetGuideTarget(QUEST_TYPE questType, int flag) override;
    int GetGoldValue() override;
    // The whole part of seconds / 60 x price.
    static int GoldValue(int productionSeconds, int price);

    Factory* GetFactory() const { return _factory.Get(); }

    template <class F> static void Describe(F& f) { BuildingBehaviour::Describe(f); }

private:
    engine::Ref<Factory> _factory;
    const SpecItem* _specItem = nullptr;
};

} // namespace game
