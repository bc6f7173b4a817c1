/*
 * Looks up a state's customer through its machine, giving null without a machine.
 */
#include "game/world/customer/CustomerState.hpp"

#include "game/world/customer/CustomerFSM.hpp"

namespace game {

CustomerBehaviour* CustomerState::Owner() const {
    return _fsm ? _fsm->Owner() : nullptr;
}

} // namespace game
