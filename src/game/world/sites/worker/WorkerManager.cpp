/*
 * Holds the list of active workers and the list of jobs, and matches one to the other by area.
 * Workers join on activation and leave on destruction; they pull jobs through TryGetTask, while
 * RemoveTask pushes them off a job that ends.
 */
#include "game/world/sites/worker/WorkerManager.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"
#include "game/world/sites/farm/WorkerTask.hpp"
#include "game/world/sites/worker/WorkerBehaviour.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(WorkerManager);

WorkerBehaviour* WorkerManager::InstantiateWorker() {
    if (_workerTemplates.empty()) return nullptr;
    const auto& templ = _workerTemplates[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(_workerTemplates.size())))];
    engine::Object* made = templ ? GetWorld().Instantiate(templ) : nullptr;
    return made ? made->GetComponent<WorkerBehaviour>() : nullptr;
}

void WorkerManager::AddWorker(WorkerBehaviour* worker) {
    if (!worker) return;
    for (const auto& w : _activeWorkers)
        if (w.Get() == worker) return;
    _activeWorkers.emplace_back(worker);
}

void WorkerManager::RemoveWorker(WorkerBehaviour* worker) {
    // Also sweeps out references whose worker no longer exists.
    std::erase_if(_activeWorkers,
                  [worker](const engine::Ref<WorkerBehaviour>& w) { return !w || w.Get() == worker; });
}

WorkerBehaviour* WorkerManager::GetWorkerByUpgradeID(int id) const {
    for (const auto& w : _activeWorkers)
        if (WorkerBehaviour* worker = w.Get(); worker && worker->UpgradeID() == id) return worker;
    return nullptr;
}

void WorkerManager::AddTask(std::shared_ptr<WorkerTask> task) {
    if (task) _taskList.push_back(std::move(task));
}

void WorkerManager::RemoveTask(const std::shared_ptr<WorkerTask>& task) {
    // The job leaves the list before its workers are released, since FinishTask sends them to
    // Waiting, whose search could otherwise pick the same job again.
    std::erase(_taskList, task);
    // A worker on the removed job looks for another.
    for (const auto& w : _activeWorkers)
        if (WorkerBehaviour* worker = w.Get(); worker && worker->Task() == task) worker->FinishTask();
}

bool WorkerManager::TryGetTask(const WorkerBehaviour* worker, std::shared_ptr<WorkerTask>& task) const {
    task.reset();
    if (!worker) return false;
    // Registration order decides. With a held Area1 job, an Area2 job and a free Area1 job, an
    // Area1 worker gets the third. The job stays listed, so another worker can receive it too.
    for (const auto& t : _taskList)
        if (t && t->TaskType == worker->TaskType && !t->IsHold()) {
            task = t;
            return true;
        }
    return false;
}

} // namespace game
