#pragma once
// One sellable kind of the current stage, as the demand draw sees it: whether
// its producing building is open, its item row, and its demand row at the
// producer's level (order size range and weight).
#include "game/specdata/SpecEnums.hpp"

namespace game {

class SpecItem;
class SpecItemRequire;

class FarmItemInfo {
public:
    // Not unlocked; the kind's item row; the demand row of level 0.
    explicit FarmItemInfo(ITEM_TYPE itemType);

    ITEM_TYPE ItemType() const { return _itemType; }
    bool IsUnlock = false;
    const game::SpecItem* SpecItem = nullptr;
    const game::SpecItemRequire* SpecItemRequire = nullptr;

    // The first demand row (table order) of the kind at `level`, or nothing.
    void UpdateSpec(int level);
    // Open producer, or a kind that needs no unlocking.
    bool IsEnableSell() const;

private:
    ITEM_TYPE _itemType;
};

} // namespace game
