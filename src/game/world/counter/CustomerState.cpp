/*
 * Reaches the customer through the state machine; null without a machine.
 */
#include "game/world/counter/CustomerState.hpp"

#include "game/world/counter/CustomerFSM.hpp"

namespace game {

CustomerBehaviour* CustomerState::Owner() const {
    return _fsm ? _fsm->Owner() : nullptr;
}

} // namespace game
