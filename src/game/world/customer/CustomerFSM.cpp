/*
 * Builds the customer's three state objects, each tied to this machine, and files them under their
 * enum values; Disabled gets no state object here.
 */
#include "game/world/customer/CustomerFSM.hpp"

#include <memory>

#include "game/world/customer/CustomerOrderState.hpp"
#include "game/world/customer/CustomerReturnState.hpp"
#include "game/world/customer/CustomerWaitingState.hpp"

namespace game {

void CustomerFSM::RegisterStates() {
    Register(std::make_unique<CustomerWaitingState>(this), State::Waiting);
    Register(std::make_unique<CustomerOrderState>(this), State::Order);
    Register(std::make_unique<CustomerReturnState>(this), State::Return);
}

} // namespace game
