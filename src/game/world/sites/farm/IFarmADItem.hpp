#pragma once
// A farm's ad pickup of its product: any component of the pickup object that
// implements this (default: the product has no pickup).
#include "game/specdata/SpecEnums.hpp"

namespace game {

class IFarmADItem {
public:
    virtual ~IFarmADItem() = default;
    // Sets the pickup up for the kind and amount (it stays hidden).
    virtual void Initialize(ITEM_TYPE itemType, int amount) = 0;
    // Shows the pickup offering `amount` goods.
    virtual void SpawnADItem(int amount) = 0;
};

} // namespace game
