#pragma once
// The worker's two states. Waiting searches for a job at its entry and then
// once a second (its countdown carries over between spells), walking home
// when there is none. Working serves a farm: stack first (sub-state 1), then
// harvest (0) while the farm is ripe, the worker has room and its load stays
// below the stack's free room; back to Waiting when the farm grows or its
// stack is full.
#include <memory>

#include "game/system/StateBase.hpp"

namespace game {

class FarmTask;
class WorkerBehaviour;
class WorkerFSM;

class WorkerState : public StateBase {
public:
    explicit WorkerState(WorkerFSM* fsm) : _fsm(fsm) {}

protected:
    WorkerBehaviour* Owner() const;
    WorkerFSM* _fsm;
};

class WorkerWaitingState : public WorkerState {
public:
    using WorkerState::WorkerState;
    void OnEnter() override;
    void OnUpdate(float dt) override;

private:
    float _waitTime = 0;
};

class WorkerFarmingState : public WorkerState {
public:
    using WorkerState::WorkerState;
    void OnEnter() override;
    void OnUpdate(float dt) override;
    void ChangeState(int state);
    int SubState() const { return _state; }

private:
    void HarvestStep();
    void StackStep();

    std::shared_ptr<FarmTask> _farmTask;
    int _state = 1;
    bool _isMoving = false;
};

} // namespace game
