#pragma once
// A worker's state machine: Waiting (look for a job of its area every
// second, else walk home) and Working (harvest and stack on a farm).
#include "engine/text/EnumNames.hpp"
#include "game/system/FSMController.hpp"

namespace game {

class WorkerBehaviour;

enum class WorkerFSMState : int { Disabled = 0, Waiting = 1, Working = 2 };
ENGINE_ENUM_NAMES(WorkerFSMState, Disabled, Waiting, Working)

class WorkerFSM : public FSMController<WorkerBehaviour, WorkerFSMState> {
public:
    using State = WorkerFSMState;

protected:
    void RegisterStates() override;
};

} // namespace game
