#pragma once
// The order board over the truck: one row per ordered kind with its count.
// The board widget implements it; a truck without one trades the same.
#include "game/specdata/SpecEnums.hpp"

namespace game {

class ItemRequirement;

class IOrderBoard {
public:
    virtual ~IOrderBoard() = default;
    // Empties the rows.
    virtual void Initialize() = 0;
    virtual void SetRequireItem(const ItemRequirement& requirement) = 0;
    // One more good of the kind handed over.
    virtual void AddRequirement(ITEM_TYPE itemType, int amount) = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

} // namespace game
