#pragma once
// A customer of the sales counter. Spawned into its spawner's waiting line,
// it walks to a free order slot, orders one kind of goods, takes one item per
// state step while first in that kind's queue and, when the order is complete
// or its patience has run out, pays for what it got and walks back to its
// start point, where it goes back to its spawner's pool.
#include <optional>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "game/world/actors/character/NPCBehaviour.hpp"
#include "game/world/sites/counter/CustomerFSM.hpp"
#include "game/world/sites/counter/ItemRequirement.hpp"

namespace game {

class Counter;
class CustomerSpawner;
class IOrderBubble;
class ItemBehaviour;

class CustomerBehaviour : public NPCBehaviour {
public:
    static constexpr int CARRY_AMOUNT = 999;
    static constexpr float WALK_SPEED = 2.5f;

    // The stage id whose customers this look belongs to; 0 is the default group.
    int GroupID = 0;
    // Patience left in seconds; counts down every frame.
    float WaitTime = 0;

    // At every spawn: keeps the counter and the spawner, sets the carrying
    // capacity, starts the state machine (once in its life) and the modules.
    void Initialize(game::Counter* counter, CustomerSpawner* spawner);
    // Order state entry: draws an order, shows its bubble, starts the
    // patience and joins the counter's queue of the kind. Nothing when no
    // kind is on sale: the customer waits without an order.
    void OnOrder();
    // Draws the order and shows the order bubble; false when there is none.
    bool SetRequirement();
    void CreateBubble();
    void ReleaseBubble();
    // Takes an item from the counter into its crates.
    void PickItem(ItemBehaviour* item, int amount);
    // Pays for the items it got.
    void SellItem();
    // Return state entry: frees its slot and drops its bubble.
    void OnReturn();
    // At its start point: empties its crates and goes back to the pool.
    void Exit();
    // Puts a model under the customer (the previous one is hidden).
    void SetModel(engine::Object* model);

    game::Counter* Counter() const { return _counter.Get(); }
    const std::optional<ItemRequirement>& Requirement() const { return _requirement; }
    CustomerFSM& FSM() { return _fsm; }
    CustomerSpawner* Spawner() const { return _spawner.Get(); }
    // The order bubble component (an IOrderBubble) while the order stands, or nothing.
    engine::Component* BubbleRequire() const { return _bubbleRequire.Get(); }

    template <class F> static void Describe(F& f) { f.Field("GroupID", &CustomerBehaviour::GroupID); }

    void OnFrame() override;

private:
    IOrderBubble* OrderBubble();

    engine::Ref<game::Counter> _counter;
    std::optional<ItemRequirement> _requirement;
    CustomerFSM _fsm;
    engine::Ref<engine::Component> _bubbleRequire;
    // The order part of `_bubbleRequire`, once worked out.
    struct OrderPart {
        bool valid = false;
        IOrderBubble* part = nullptr;
    } _orderBubble;
    engine::Ref<engine::Object> _goModel;
    engine::Ref<CustomerSpawner> _spawner;
};

} // namespace game
