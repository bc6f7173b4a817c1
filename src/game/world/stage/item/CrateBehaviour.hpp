#pragma once
// A crate of goods of one kind, on a carrier's back or in a pile. Its slots
// (set in the template) fix how many goods it holds: good i sits on slot i.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/tween/Tween.hpp"
#include "game/specdata/SpecEnums.hpp"

namespace game {

class ItemBehaviour;

class CrateBehaviour : public engine::Component {
public:
    // The goods held, in slot order.
    std::vector<engine::Ref<ItemBehaviour>> Items;
    ITEM_TYPE ItemType = ITEM_TYPE::TOMATO;
    // One slot per good.
    std::vector<engine::Ref<engine::Object>> ItemPositions;
    // Used to pile crates on each other.
    float Height = 0.3f;

    // Puts the empty crate for `itemType` on `parent` (at the crate's height
    // above it) and plays its appear animation.
    void Initialize(engine::Transform* parent, ITEM_TYPE itemType);
    // Hides every held good and the crate itself (which returns it to its pool).
    void Clear();
    // Not full, and the good is of the crate's kind.
    bool IsStackable(const ItemBehaviour* item) const;
    // The first crate of the list (bottom first) that takes the good, or nothing.
    static CrateBehaviour* FirstStackable(const std::vector<engine::Ref<CrateBehaviour>>& crates,
                                          const ItemBehaviour* item);
    // Takes the good when it fits; it flies to its slot. `useAnimation` is not read.
    void AddItem(ItemBehaviour* item, bool useAnimation);
    // Takes the last good out (hidden, still under its slot); false when empty.
    bool TryPickItem(ItemBehaviour*& item);

    bool IsEmpty() const { return Items.empty(); }
    bool IsFull() const { return static_cast<int>(Items.size()) >= _stackableAmount; }
    int StackableAmount() const { return _stackableAmount; }

    template <class F> static void Describe(F& f) {
        f.Field("ItemType", &CrateBehaviour::ItemType)
            .Field("ItemPositions", &CrateBehaviour::ItemPositions)
            .Field("Height", &CrateBehaviour::Height);
    }

private:
    int _stackableAmount = 0;
    engine::TweenPtr _scaleTween;
};

} // namespace game
