#pragma once
// A customer's state machine: Waiting (in the line, first visit), Order (at
// its slot: order, take items, pay) and Return (walk back and leave). A
// reused customer keeps its last state, Return, until it reaches a slot.
#include "engine/text/EnumNames.hpp"
#include "game/system/FSMController.hpp"

namespace game {

class CustomerBehaviour;

enum class CustomerFSMState : int { Disabled = 0, Waiting = 1, Order = 2, Return = 3 };
ENGINE_ENUM_NAMES(CustomerFSMState, Disabled, Waiting, Order, Return)

class CustomerFSM : public FSMController<CustomerBehaviour, CustomerFSMState> {
public:
    using State = CustomerFSMState;

protected:
    void RegisterStates() override;
};

} // namespace game
