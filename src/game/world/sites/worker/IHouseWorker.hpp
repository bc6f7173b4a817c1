#pragma once
// What a worker house needs of its workers: the workers' character class
// implements it (and with it what the worker upgrade sequence needs).
#include "game/world/sites/farm/Farm.hpp"
#include "game/world/sites/farm/WorkerTask.hpp"
#include "game/world/sites/worker/IWorkerTutorialTarget.hpp"

namespace game {

class IHouseWorker : public IWorkerTutorialTarget {
public:
    // Right after the house made the worker (placed at the house and hidden):
    // the area it serves.
    virtual void Initialize(TASK_TYPE taskType) = 0;
    // The house is open: the worker starts with the level of its upgrade.
    virtual void ActiveWorker(int upgradeId) = 0;
};

} // namespace game
