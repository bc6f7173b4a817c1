#pragma once
// Base of the three customer states: each reaches its customer through the
// state machine it belongs to.
#include "game/system/StateBase.hpp"

namespace game {

class CustomerBehaviour;
class CustomerFSM;

class CustomerState : public StateBase {
public:
    explicit CustomerState(CustomerFSM* fsm) : _fsm(fsm) {}

protected:
    CustomerBehaviour* Owner() const;
    CustomerFSM* _fsm;
};

} // namespace game
