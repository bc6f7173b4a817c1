#pragma once
// The world-space bubbles of carriers and piles of goods: the count bubble
// over a pile and the "full" sign over a carrier or an output stack. They are
// made by the bubble manager; these slots reach it (one set per world) and
// stay empty until the bubbles are wired in, so goods work without them:
//
//   auto& b = ItemBubbles::Of(world);
//   b.getStackBubble = [] { return GameManager::UIPool()->GetBubbleStack(); };  // a new one per pile
//   b.getFullBubble = [] { return GameManager::UIPool()->GetFullBubble(); };    // pooled (carriers)
//   b.createFullBubble = [] { return ...; };                                    // owned (output stacks)
//
// The bubble components implement the two small interfaces below. Carriers
// drop a pooled sign when they close it; piles and output stacks keep theirs
// for their whole life.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/World.hpp"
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

class ItemBubbles final : public engine::WorldService {
public:
    explicit ItemBubbles(engine::World&) {}
    static ItemBubbles& Of(engine::World& world) { return world.Service<ItemBubbles>(); }

    // Each returns a hidden bubble component (implementing the interface), or nothing.
    std::function<engine::Component*()> getStackBubble = [] { return nullptr; };
    std::function<engine::Component*()> getFullBubble = [] { return nullptr; };
    std::function<engine::Component*()> createFullBubble = [] { return nullptr; };

    // The interface of a bubble component, or nothing.
    template <class I> static I* As(engine::Component* bubble) { return dynamic_cast<I*>(bubble); }
};

} // namespace game
