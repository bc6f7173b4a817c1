#pragma once
// The world-space bubbles that the world's objects show: the count bubble
// over a pile of goods or a money stack, the "full" sign over a carrier or a
// stack, the "+{0}" money bubble of a money pick-up and a customer's order
// bubble. The UI's bubble manager makes them; the game's setup installs it
// (Upward.hpp). By default there are none, so the world works without them.
//
//   engine::Component* sign = Upward<IItemBubbles>(GetWorld()).GetFullBubble();
//   if (IFullBubble* full = IItemBubbles::As<IFullBubble>(sign)) full->InitializeBubble(target, true);
//
// The bubble components implement the small interfaces below. Carriers and
// customers drop a pooled bubble when they close it; piles, stacks and money
// pick-ups keep theirs for their whole life.
#include "engine/assets/Sprite.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/ComponentCast.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/userdata/UserCurrency.hpp"

namespace game {

class ItemInfo;

// The count bubble over a pile of crates or a money stack.
class IStackBubble {
public:
    virtual ~IStackBubble() = default;
    // The kind's icon over `target`, not following it; pops.
    virtual void InitializeItem(ITEM_TYPE itemType, engine::Transform* target) = 0;
    // The currency's icon over `target`, not following it; pops.
    virtual void InitializeCurrency(CURRENCY_TYPE currencyType, engine::Transform* target) = 0;
    // The count in plain digits; pops.
    virtual void SetStackAmount(int amount) = 0;
    // Shrinks away, then hides.
    virtual void Close() = 0;
};

// The "full" sign.
class IFullBubble {
public:
    virtual ~IFullBubble() = default;
    // Over `target`, following it or not; pops.
    virtual void InitializeBubble(engine::Transform* target, bool follow) = 0;
    // Pops again.
    virtual void Shake() = 0;
    // Shrinks away, then hides.
    virtual void Close() = 0;
};

// The "+{0}" bubble over the farmer while money flies in.
class IMoneyBubble {
public:
    virtual ~IMoneyBubble() = default;
    // Over `target` (or where it stands when there is none), without popping.
    virtual void SetTarget(engine::Transform* target, bool follow) = 0;
    virtual void SetIcon(engine::SpritePtr icon) = 0;
    // Shows "+{0}" with the amount and pops.
    virtual void SetPickingAmount(int amount) = 0;
    // Shrinks away, then hides.
    virtual void Close() = 0;
};

// A customer's order bubble: the ordered good, the count still missing and
// the patience ring.
class IOrderBubble {
public:
    virtual ~IOrderBubble() = default;
    // The good's icon, nothing delivered; follows the target, pops and shows.
    virtual void Initialize(engine::Transform* target, const ItemInfo* item) = 0;
    virtual void SetRequireAmount(int requireItemAmount) = 0;
    // Counts delivered goods.
    virtual void AddAmount(int amount) = 0;
    // Seconds of patience left.
    virtual void SetWaitTimer(float waitTime) = 0;
    // Shrinks away, then hides; a pooled bubble is free at once.
    virtual void Close() = 0;
};

class IItemBubbles {
public:
    virtual ~IItemBubbles() = default;
    // Each returns a hidden bubble component (implementing the interface), or nothing.
    // A new count bubble per pile or stack.
    virtual engine::Component* GetStackBubble() { return nullptr; }
    // A pooled "full" sign (carriers).
    virtual engine::Component* GetFullBubble() { return nullptr; }
    // An owned "full" sign (output stacks, money stacks).
    virtual engine::Component* CreateFullBubble() { return nullptr; }
    // An owned money bubble.
    virtual engine::Component* GetMoneyBubble() { return nullptr; }
    // A pooled order bubble.
    virtual engine::Component* GetOrderBubble() { return nullptr; }
    // Stage entry: every pooled bubble goes; the pools refill on demand.
    virtual void ClearPooled() {}

    // The interface of a bubble component, or nothing.
    template <class I> static I* As(engine::Component* bubble) { return engine::ComponentCast<I>(bubble); }
};

} // namespace game
