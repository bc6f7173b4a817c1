#pragma once
// The world-space bubbles of carriers and piles of goods: the count bubble
// over a pile and the "full" sign over a carrier or an output stack. The UI's
// bubble manager makes them; the game's setup installs it (Upward.hpp). By
// default there are none, so goods work without them.
//
//   engine::Component* sign = Upward<IItemBubbles>(GetWorld()).GetFullBubble();
//   if (IFullBubble* full = IItemBubbles::As<IFullBubble>(sign)) full->InitializeBubble(target, true);
//
// The bubble components implement the two small interfaces below. Carriers
// drop a pooled sign when they close it; piles and output stacks keep theirs
// for their whole life.
#include "engine/core/Component.hpp"
#include "game/specdata/SpecEnums.hpp"

namespace game {

// The count bubble over a pile of crates.
class IStackBubble {
public:
    virtual ~IStackBubble() = default;
    // The kind's icon over `target`, not following it; pops.
    virtual void InitializeItem(ITEM_TYPE itemType, engine::Transform* target) = 0;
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

class IItemBubbles {
public:
    virtual ~IItemBubbles() = default;
    // Each returns a hidden bubble component (implementing the interface), or nothing.
    // A new count bubble per pile.
    virtual engine::Component* GetStackBubble() { return nullptr; }
    // A pooled "full" sign (carriers).
    virtual engine::Component* GetFullBubble() { return nullptr; }
    // An owned "full" sign (output stacks).
    virtual engine::Component* CreateFullBubble() { return nullptr; }

    // The interface of a bubble component, or nothing.
    template <class I> static I* As(engine::Component* bubble) { return dynamic_cast<I*>(bubble); }
};

} // namespace game
