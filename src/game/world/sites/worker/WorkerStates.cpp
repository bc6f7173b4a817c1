/*
 * Drives a worker between looking for a job and serving a farm. While Working, each update runs
 * either StackStep or HarvestStep, which start one walk at a time and leave the actual harvest or
 * unloading to the arrival callback. _isMoving links the two: it is set when a walk starts and
 * cleared on arrival or on a sub-state change.
 */
#include "game/world/sites/worker/WorkerStates.hpp"

#include "game/system/DDebug.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/sites/farm/Farm.hpp"
#include "game/world/sites/farm/Plant.hpp"
#include "game/world/sites/farm/WorkerTask.hpp"
#include "game/world/sites/stack/ItemStackArea.hpp"
#include "game/world/sites/worker/WorkerBehaviour.hpp"
#include "game/world/sites/worker/WorkerFSM.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"

namespace game {

void WorkerFSM::RegisterStates() {
    Register(std::make_unique<WorkerWaitingState>(this), State::Waiting);
    Register(std::make_unique<WorkerFarmingState>(this), State::Working);
}

WorkerBehaviour* WorkerState::Owner() const {
    return _fsm->Owner();
}

void WorkerWaitingState::OnEnter() {
    WorkerBehaviour* worker = Owner();
    if (worker->TryFindTask())
        _fsm->ChangeState(WorkerFSMState::Working);
    else
        worker->ReturnToBase();
}

void WorkerWaitingState::OnUpdate(float dt) {
    // The countdown starts at 0, so the first update with a positive dt already searches. From 1
    // with steps of 0.4 it goes 0.6, 0.2, -0.2 and searches on the third update.
    _waitTime -= dt;
    if (_waitTime >= 0) return;
    _waitTime = 1;
    if (Owner()->TryFindTask()) {
        DDebug::Log("[Worker FSM] Finding Task Success.");
        _fsm->ChangeState(WorkerFSMState::Working);
    }
}

void WorkerFarmingState::OnEnter() {
    _isMoving = false;
    // Starting with the stack step unloads goods still carried from an earlier job before any
    // harvest.
    _state = 1;
    // A job that is not a FarmTask, or no job at all, gives null here and sends the worker back to
    // Waiting.
    _farmTask = std::dynamic_pointer_cast<FarmTask>(Owner()->Task());
    if (!_farmTask) _fsm->ChangeState(WorkerFSMState::Waiting);
}

void WorkerFarmingState::ChangeState(int state) {
    _state = state;
    _isMoving = false;
}

void WorkerFarmingState::OnUpdate(float /*dt*/) {
    if (!_farmTask || !_farmTask->GetFarm()) {
        // The farm went away (a level-up makes a new one; the task follows it).
        if (!_farmTask) _fsm->ChangeState(WorkerFSMState::Waiting);
        return;
    }
    if (_state == 0)
        HarvestStep();
    else
        StackStep();
}

void WorkerFarmingState::HarvestStep() {
    Farm* farm = _farmTask->GetFarm();
    WorkerBehaviour* worker = Owner();
    CarryModule* carry = worker->CarryModule();
    ItemStackArea* stack = farm->GetItemStackArea();
    // The load is compared with the stack's room before picking more: carrying 3 with room for 3
    // goes to unload, carrying 2 may harvest on.
    if (farm->IsGrowing() || !carry || !stack || !carry->HasFreeSpace() ||
        carry->CarryingAmount() >= stack->GetRemainSpace()) {
        ChangeState(1);
        return;
    }
    for (const auto& p : farm->Plants) {
        Plant* plant = p.Get();
        if (!plant || !plant->IsComplete() || plant->IsHarvested) continue;
        // A walk is under way, so wait for its arrival instead of issuing a new target every
        // frame.
        if (_isMoving) return;
        _isMoving = true;
        // The plant may disappear during the walk; the handle lets the callback check for it on
        // arrival.
        engine::Ref<Plant> target(plant);
        engine::Ref<WorkerBehaviour> self(worker);
        worker->SetMovePosition(plant->GetTransform().Position(), [this, target, self] {
            _isMoving = false;
            if (Plant* pl = target.Get(); pl && self) pl->TryHarvest(self.Get());
        });
        return;
    }
    // No ripe plant is left, so deliver whatever is carried.
    ChangeState(1);
}

void WorkerFarmingState::StackStep() {
    Farm* farm = _farmTask->GetFarm();
    WorkerBehaviour* worker = Owner();
    CarryModule* carry = worker->CarryModule();
    ItemStackArea* stack = farm->GetItemStackArea();
    // Goods left over after an unload keep the worker here: with 5 carried and room for 2, three
    // remain and the next update starts another walk to the stack.
    if (carry && carry->CarryingAmount() > 0) {
        if (_isMoving || !stack) return;
        _isMoving = true;
        engine::Ref<ItemStackArea> target(stack);
        engine::Ref<WorkerBehaviour> self(worker);
        const ITEM_TYPE kind = stack->ItemType();
        worker->SetMovePosition(stack->GetTransform().Position(), [this, target, self, kind] {
            _isMoving = false;
            ItemStackArea* area = target.Get();
            WorkerBehaviour* w = self.Get();
            CarryModule* c = w ? w->CarryModule() : nullptr;
            if (!area || !c) return;
            // Only as many as the stack has room for: another worker may have
            // filled it meanwhile, and what does not fit stays carried.
            ItemBehaviour* good = nullptr;
            // Room is checked again before each good, and a good the stack refuses returns to the
            // worker's load.
            while (area->GetRemainSpace() > 0 && c->TryPickItem(kind, good) && good)
                if (!area->AddItem(good)) c->AddItem(good, false, true);
        });
        return;
    }
    // Reached only with nothing carried, so leaving for Waiting strands no goods; otherwise the
    // farm is ready and the stack has room, and harvesting begins.
    if (farm->IsGrowing() || !stack || stack->GetRemainSpace() <= 0)
        _fsm->ChangeState(WorkerFSMState::Waiting);
    else
        ChangeState(0);
}

} // namespace game
