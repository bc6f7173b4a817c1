/*
 * Runs a worker from setup to removal. Initialize prepares it and ActiveWorker later starts its
 * state machine, parameter updates and registration with the manager. The states call back into
 * TryFindTask, ReturnToBase and FinishTask, sharing the current job through _task.
 */
#include "game/world/sites/worker/WorkerBehaviour.hpp"

#include "engine/core/Object.hpp"
#include "engine/nav/NavAgent.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecEmployee.hpp"
#include "game/specdata/SpecUpgradeLevel.hpp"
#include "game/userdata/UserDataContainer.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserUpgrade.hpp"
#include "game/world/sites/worker/WorkerManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(WorkerBehaviour);

void WorkerBehaviour::Initialize(TASK_TYPE taskType) {
    TaskType = taskType;
    NPCBehaviour::Initialize();
    InitModules();
    // Home is wherever the worker stands now, so the caller must place it before this call.
    _basePosition = GetTransform().Position();
}

void WorkerBehaviour::ActiveWorker(int upgradeId) {
    _upgradeID = upgradeId;
    // Must be set before RefreshParameter below, which does nothing until the worker is activated.
    _isInit = true;
    // Shown first, so that the first walk (home, or to a job) can start.
    GetObject()->SetActive(true);
    if (engine::NavAgent* agent = GetNavAgent()) agent->Warp(GetTransform().Position());
    _fsm.Initialize(this, WorkerFSMState::Waiting);
    RefreshParameter();
    UserDataManager* data = UserDataManager::InstanceIfAny();
    if (UserDataContainer* container = data ? data->Container() : nullptr)
        _paramChange = container->AddParamChange([this] { RefreshParameter(); });
    if (WorkerManager* workers = GameManager::Worker()) workers->AddWorker(this);
}

void WorkerBehaviour::RefreshParameter() {
    if (!_isInit) return;
    const ParameterContainer* table = UserDataManager::Parameter();
    const SpecDataManager* spec = SpecDataManager::Instance();
    const float rate = table ? static_cast<float>((*table)[PARAMETER_TYPE::EMPLOYEE_SPEED_RATE]) : 100.0f;
    // Both stats are rebuilt from their base on each refresh, so the grade's bonus never
    // compounds. A default of 300 at a rate of 120 gives 3.0 * 1.2 = 3.6.
    Stat.Speed =
        static_cast<float>(spec->GetDefaultStat(PARAMETER_TYPE::EMPLOYEE_SPEED)) / 100.0f * (rate / 100.0f);
    Stat.CarryAmount = table ? (*table)[PARAMETER_TYPE::EMPLOYEE_STRENGTH] : 1;
    UserUpgrade* upgrades = UserDataManager::Upgrade();
    if (Upgrade* upgrade = upgrades ? upgrades->GetUpgrade(_upgradeID) : nullptr;
        upgrade && upgrade->IsOpen && upgrade->SpecLevel)
        if (const SpecEmployee* grade = SpecEmployee::Find(upgrade->SpecLevel->value)) {
            // Strength adds while speed scales as a percentage: a grade with strength 2 and speed
            // 150 turns 1 and 3.6 into 3 and 5.4.
            Stat.CarryAmount += grade->strength;
            Stat.Speed *= grade->speed / 100.0f;
        }
    if (engine::NavAgent* agent = GetNavAgent()) agent->SetSpeed(Stat.Speed);
}

void WorkerBehaviour::PlayEffect() {
    if (engine::Object* effect = _psHighlight.Get()) {
        // Switching it off first restarts an effect that is still active from an earlier call.
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

bool WorkerBehaviour::TryFindTask() {
    WorkerManager* workers = GameManager::Worker();
    // TryGetTask clears its output even when it finds nothing, so a local keeps the current _task
    // intact on failure.
    std::shared_ptr<WorkerTask> found;
    if (!workers || !workers->TryGetTask(this, found)) return false;
    _task = std::move(found);
    return true;
}

void WorkerBehaviour::ReturnToBase() {
    SetMovePosition(_basePosition);
}

void WorkerBehaviour::FinishTask() {
    // Dropped before the change, because entering Waiting searches again and may store a new job
    // that a later reset would lose.
    _task.reset();
    _fsm.ChangeState(WorkerFSMState::Waiting);
}

void WorkerBehaviour::OnFrame() {
    NPCBehaviour::OnFrame();
    _fsm.OnFrame();
}

void WorkerBehaviour::OnDestroyed() {
    NPCBehaviour::OnDestroyed();
    // The callback captures this worker, so the connection has to end with it.
    _paramChange.Disconnect();
    if (_isQuit) return;
    if (WorkerManager* workers = GameManager::Worker()) workers->RemoveWorker(this);
}

} // namespace game
