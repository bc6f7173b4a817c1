#pragma once
// The goods a character carries: a pile of crates on its back, its count per
// kind, its capacity (the owner's Stat.CarryAmount) and the "full" sign.
//
//   if (carry->HasFreeSpace()) carry->AddItem(good, true, false);
//   ItemBehaviour* good = nullptr;
//   if (carry->TryPickAnyItem(good)) ...   // top crate first
//
// The count always equals the goods in the crates and the sum of the counts
// per kind. A kind that was ever carried keeps its entry, at 0 when none is left.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/world/actors/character/CharacterModuleBase.hpp"

namespace game {

class CrateBehaviour;
class ItemBehaviour;

// Counts per item kind, in the order the kinds were first carried.
using ItemCounts = std::vector<std::pair<ITEM_TYPE, int>>;

class CarryModule : public CharacterModuleBase {
public:
    void Initialize() override;

    // Fewer goods carried than the owner's capacity.
    bool HasFreeSpace() const;
    // Adds one good unless the carry is full and `ignoreSpace` is false (then
    // the good is left untouched and false returned). The good flies to its
    // crate slot; `useAnimation` is not read.
    bool AddItem(ItemBehaviour* item, bool useAnimation, bool ignoreSpace);
    // Some goods carried, and a carried crate holds the kind.
    bool HasItem(ITEM_TYPE itemType) const;
    // Takes one good of the kind from the topmost crate that has one. The good
    // is hidden; the caller flies it on or hides it.
    bool TryPickItem(ITEM_TYPE itemType, ItemBehaviour*& item);
    // Takes one good of the top crate's kind.
    bool TryPickAnyItem(ItemBehaviour*& item);
    // Hides every crate and sets every count to 0, without callbacks; the
    // "full" sign and the carrying animation are left as they are.
    void Clear();
    // Restores saved goods, in the given order, whatever the capacity.
    void InitializeSaved(const ItemCounts& saved);

    int CarryingAmount() const { return _carryingItemAmount; }
    bool IsItemCarrying() const { return !_crates.empty(); }
    // Goods carried per kind.
    const ItemCounts& CarryingDictionary() const { return _carryingDictionary; }
    int CountOf(ITEM_TYPE itemType) const;
    int CrateCount() const { return static_cast<int>(_crates.size()); }
    CrateBehaviour* GetCrate(int index) const;
    // The "full" sign while it is shown (an IFullBubble), or nothing.
    engine::Component* FullBubble() const { return _uiBubbleFull.Get(); }

    // Raised after every accepted add and every pick attempt on a carry that
    // holds goods; the HUD's carry panel listens.
    engine::Signal<> OnCarryingChanged;

    // Where the bottom crate sits (set in the template).
    engine::Ref<engine::Object> StorageTransform;

    template <class F> static void Describe(F& f) {
        f.Field("StorageTransform", &CarryModule::StorageTransform);
    }

    void OnFrame() override;

private:
    engine::Transform& Storage() const;
    void AddCount(ITEM_TYPE itemType, int delta);
    void SetCarryingAnimation(bool carrying);
    void ShowFullBubble();
    void ReleaseFullBubble();

    std::vector<engine::Ref<CrateBehaviour>> _crates;
    engine::Ref<engine::Component> _uiBubbleFull;
    int _carryingItemAmount = 0;
    ItemCounts _carryingDictionary;
};

} // namespace game
