#pragma once
// A pile of crates of one kind on the ground (the counter's piles, the output
// stacks). Beyond four crates further goods are kept only as a count, so a
// pile holds at most four crates of objects however many goods it counts.
// Only the top crate is ever partly filled.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "game/specdata/SpecEnums.hpp"

namespace game {

class CrateBehaviour;
class ItemBehaviour;

class CrateStackBehaviour : public engine::Component {
public:
    static constexpr int MaxCrateAmount = 4;

    // An empty pile of `itemType`, with its count bubble; `isCounter` takes the
    // crates from the counter crate pool, else from the output-stack pool.
    void Initialize(ITEM_TYPE itemType, bool isCounter);
    void AddItem(ItemBehaviour* item);
    // Overflow goods come out first (as new pooled goods at the pile), then
    // the goods of the top crate. The good is hidden.
    bool TryPickItem(ItemBehaviour*& item);
    // Hides the count bubble at once.
    void CloseBubble();

    int StackAmount() const { return _stackItemAmount; }
    bool IsEmpty() const { return _stackItemAmount <= 0; }
    ITEM_TYPE ItemType() const { return _itemType; }
    int CrateCount() const { return static_cast<int>(_crates.size()); }
    int AdditionalAmount() const { return _additionalAmount; }
    CrateBehaviour* GetCrate(int index) const;
    // The count bubble component (an IStackBubble), or nothing.
    engine::Component* StackBubble() const { return _stackBubble.Get(); }

    void OnDestroyed() override;

private:
    void Regroup();
    void RefreshBubble(bool closeWhenEmpty);

    std::vector<engine::Ref<CrateBehaviour>> _crates;
    int _stackItemAmount = 0;
    int _additionalAmount = 0;
    ITEM_TYPE _itemType = ITEM_TYPE::TOMATO;
    engine::Ref<engine::Component> _stackBubble;
    bool _isCounter = false;
};

} // namespace game
