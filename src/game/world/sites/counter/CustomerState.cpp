/*
 * Finds the customer through the state machine, or gives null without one.
 */
#include "game/world/sites/counter/CustomerState.hpp"

#include "game/world/sites/counter/CustomerFSM.hpp"

namespace game {

CustomerBehaviour* CustomerState::Owner() const {
    return _fsm ? _fsm->Owner() : nullptr;
}

} // namespace game
