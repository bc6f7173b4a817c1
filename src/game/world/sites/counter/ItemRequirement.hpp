#pragma once
// One ordered good: the kind, how many are ordered and how many have been
// delivered so far, with the kind's catalogue entry for its price and icon.
// Customers order one; the truck orders several.
#include "game/specdata/SpecEnums.hpp"

namespace game {

class ItemInfo;

class ItemRequirement {
public:
    // Takes the kind's entry from the item catalogue (nothing without one).
    ItemRequirement(ITEM_TYPE itemType, int amount);

    ITEM_TYPE RequireItemType;
    int RequireItemAmount;
    int AddItemAmount = 0;
    game::ItemInfo* ItemInfo = nullptr;

    bool IsFinish() const { return AddItemAmount >= RequireItemAmount; }
    int RemainAmount() const { return RequireItemAmount - AddItemAmount; }

    // Counts a delivery of the ordered kind while the order is not complete.
    void AddItem(ITEM_TYPE itemType, int amount);
    // The price of one good of the kind (0 when the kind has no table row).
    int UnitPrice() const;
    // The full order's worth: unit price times the amount ordered.
    int GetTotalPrice() const;
};

} // namespace game
