#pragma once
// A worker house: it makes its worker when the stage starts (kept hidden
// while the house is closed) and sets it to work once the house is open,
// with the upgrade of its level row (value1). Its build sequence shows the
// new worker.
#include <vector>

#include "engine/core/Handle.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/farm/Farm.hpp"
#include "game/world/sites/farm/WorkerTask.hpp"

namespace game {

class IHouseWorker;

class WorkerBuilding : public BuildingBehaviour {
public:
    // The area whose farms the house's workers serve.
    TASK_TYPE TaskType = TASK_TYPE::Area1;

    void Initialize() override;
    void ActiveBuilding() override;
    // Starts the worker build sequence on this house.
    void OnBuild() override;
    // Aims the look-at camera at the first worker and plays its effect.
    void HighlightWorker();
    // The worker at that index, or nothing.
    IHouseWorker* GetWorker(int index) const;
    engine::Component* GetWorkerComponent(int index) const;
    size_t WorkerCount() const { return _workers.size(); }
    void RefreshUI() {}

    template <class F> static void Describe(F& f) {
        BuildingBehaviour::Describe(f);
        f.Field("_house", &WorkerBuilding::_house).Field("TaskType", &WorkerBuilding::TaskType);
    }

private:
    std::vector<engine::Ref<engine::Object>> _house;
    std::vector<engine::Ref<engine::Component>> _workers;
};

} // namespace game
