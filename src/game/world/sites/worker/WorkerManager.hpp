#pragma once
// The stage's workers and their jobs, on the game manager's object
// (GameManager::Worker()). Worker houses ask it for new workers; farms
// register their jobs; a worker takes the first job of its own area that is
// not held.
//
//   engine::Component* worker = GameManager::Worker()->InstantiateWorker();
//   std::shared_ptr<WorkerTask> task;
//   if (GameManager::Worker()->TryGetTask(worker, task)) ...
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"

namespace game {

class WorkerBehaviour;
class WorkerTask;

class WorkerManager : public engine::Component {
public:
    // A new worker from a template picked at random, or nothing without templates.
    WorkerBehaviour* InstantiateWorker();
    // Keeps the worker once, in order of activation.
    void AddWorker(WorkerBehaviour* worker);
    void RemoveWorker(WorkerBehaviour* worker);
    // The first active worker of that upgrade, or nothing.
    WorkerBehaviour* GetWorkerByUpgradeID(int id) const;
    const std::vector<engine::Ref<WorkerBehaviour>>& ActiveWorkers() const { return _activeWorkers; }

    void AddTask(std::shared_ptr<WorkerTask> task);
    void RemoveTask(const std::shared_ptr<WorkerTask>& task);
    // The first job of the worker's area that is not held.
    bool TryGetTask(const WorkerBehaviour* worker, std::shared_ptr<WorkerTask>& task) const;
    const std::vector<std::shared_ptr<WorkerTask>>& Tasks() const { return _taskList; }

    template <class F> static void Describe(F& f) {
        f.Field("_workerTemplates", &WorkerManager::_workerTemplates);
    }

private:
    std::vector<engine::TemplateRef> _workerTemplates;
    std::vector<engine::Ref<WorkerBehaviour>> _activeWorkers;
    std::vector<std::shared_ptr<WorkerTask>> _taskList;
};

} // namespace game
