#pragma once
// In the waiting line: the customer only walks where its spawner sends it.
#include "game/world/sites/counter/CustomerState.hpp"

namespace game {

class CustomerWaitingState : public CustomerState {
public:
    using CustomerState::CustomerState;
};

} // namespace game
