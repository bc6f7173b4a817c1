/*
 * Hands farm jobs to workers and makes new workers from templates. On creation the manager puts
 * its own functions into the world's hooks, through which tasks are added and removed and workers
 * are made. Tasks wait in one list in the order they came; a worker gets one through TryGetTask,
 * and removing a task also makes the workers on it finish. A worker object that is gone reads as
 * null and is passed over.
 */
#include "game/world/worker/WorkerManager.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"
#include "game/world/farm/FarmHooks.hpp"
#include "game/world/farm/WorkerTask.hpp"
#include "game/world/hooks/WorldHooks.hpp"
#include "game/world/worker/WorkerBehaviour.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(WorkerManager);

void WorkerManager::OnCreated() {
    // The farms and worker houses reach the registry through their slots.
    engine::Ref<WorkerManager> self(this);
    FarmHooks& farms = FarmHooks::Of(GetWorld());
    // The hook holds a reference rather than `this`, so a call after the manager is gone does
    // nothing.
    farms.addWorkerTask = [self](std::shared_ptr<WorkerTask> task) {
        if (WorkerManager* m = self.Get()) m->AddTask(std::move(task));
    };
    farms.removeWorkerTask = [self](std::shared_ptr<WorkerTask> task) {
        if (WorkerManager* m = self.Get()) m->RemoveTask(task);
    };
    WorldHooks::Of(GetWorld()).instantiateWorker = [self]() -> engine::Component* {
        WorkerManager* m = self.Get();
        return m ? m->InstantiateWorker() : nullptr;
    };
}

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
    // Entries whose worker no longer exists are swept out in the same pass.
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
    // The task leaves the list first, so a worker that looks again as soon as it finishes cannot
    // pick it up.
    std::erase(_taskList, task);
    // A worker on the removed job looks for another.
    for (const auto& w : _activeWorkers)
        if (WorkerBehaviour* worker = w.Get(); worker && worker->Task() == task) worker->FinishTask();
}

bool WorkerManager::TryGetTask(const WorkerBehaviour* worker, std::shared_ptr<WorkerTask>& task) const {
    task.reset();
    if (!worker) return false;
    // The earliest match wins and stays in the list; only IsHold keeps it from the next worker
    // that asks.
    for (const auto& t : _taskList)
        if (t && t->TaskType == worker->TaskType && !t->IsHold()) {
            task = t;
            return true;
        }
    return false;
}

} // namespace game
