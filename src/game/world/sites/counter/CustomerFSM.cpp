/*
 * Creates a customer's waiting, order and return states, each built with a pointer to this machine
 * and registered under its enum value; Disabled gets no state object.
 */
#include "game/world/sites/counter/CustomerFSM.hpp"

#include <memory>

#include "game/world/sites/counter/CustomerOrderState.hpp"
#include "game/world/sites/counter/CustomerReturnState.hpp"
#include "game/world/sites/counter/CustomerWaitingState.hpp"

namespace game {

void CustomerFSM::RegisterStates() {
    Register(std::make_unique<CustomerWaitingState>(this), State::Waiting);
    Register(std::make_unique<CustomerOrderState>(this), State::Order);
    Register(std::make_unique<CustomerReturnState>(this), State::Return);
}

} // namespace game
