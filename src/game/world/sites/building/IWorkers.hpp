#pragma once
// The worker registry as the buildings and farms reach it: new workers for a
// worker house and the farms' tasks. The worker registry implements it and
// the game's setup installs it (Upward.hpp). By default there are no workers
// and nobody works the tasks.
#include <memory>

namespace engine {
class Component;
}

namespace game {

class WorkerTask;

class IWorkers {
public:
    virtual ~IWorkers() = default;
    // A new worker for a worker house: its component, which implements
    // IHouseWorker; nothing while there are no workers.
    virtual engine::Component* InstantiateWorker() { return nullptr; }
    virtual void AddTask(std::shared_ptr<WorkerTask> /*task*/) {}
    virtual void RemoveTask(std::shared_ptr<WorkerTask> /*task*/) {}
};

} // namespace game
