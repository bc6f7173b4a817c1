#pragma once
// Leaving: the customer frees its slot, drops its bubble, walks back to its
// spawner's start point and, there, empties its crates and goes back to the pool.
#include "game/world/sites/counter/CustomerState.hpp"

namespace game {

class CustomerReturnState : public CustomerState {
public:
    using CustomerState::CustomerState;
    void OnEnter() override;
};

} // namespace game
