/*
 * Fills the customer state machine with its waiting, order and return states. Each state gets this
 * machine as its back pointer and is registered under its own key.
 */
#include "game/world/counter/CustomerFSM.hpp"

#include <memory>

#include "game/world/counter/CustomerOrderState.hpp"
#include "game/world/counter/CustomerReturnState.hpp"
#include "game/world/counter/CustomerWaitingState.hpp"

namespace game {

void CustomerFSM::RegisterStates() {
    Register(std::make_unique<CustomerWaitingState>(this), State::Waiting);
    Register(std::make_unique<CustomerOrderState>(this), State::Order);
    Register(std::make_unique<CustomerReturnState>(this), State::Return);
}

} // namespace game
