#pragma once
// At its order slot: the customer draws an order and joins its kind's queue;
// at each 0.1 s step, while first in that queue, it takes one item from the
// counter's pile of the kind, unless the money stack is full or the player
// is unloading. When the order is complete or its patience has run out it
// pays for what it got and turns to Return.
#include "game/world/sites/counter/CustomerState.hpp"

namespace game {

class CustomerOrderState : public CustomerState {
public:
    using CustomerState::CustomerState;
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate(float dt) override;
};

} // namespace game
