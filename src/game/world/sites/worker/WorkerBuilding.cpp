/*
 * Creates the house's worker, keeps it in _workers and starts it when the building becomes active.
 * Initialize must run first, since the later methods look up the worker it stored. They address
 * index 0 and do nothing when no worker was made.
 */
#include "game/world/sites/worker/WorkerBuilding.hpp"

#include "engine/core/Registry.hpp"
#include "game/specdata/SpecBuildingLevel.hpp"
#include "game/system/Upward.hpp"
#include "game/system/VirtualCameraController.hpp"
#include "game/world/sites/building/IWorkers.hpp"
#include "game/world/sites/worker/IHouseWorker.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/manager/IBuildSequences.hpp"

namespace game {

engine::Component* WorkerBuilding::GetWorkerComponent(int index) const {
    if (index < 0 || index >= static_cast<int>(_workers.size())) return nullptr;
    return _workers[static_cast<size_t>(index)].Get();
}

IHouseWorker* WorkerBuilding::GetWorker(int index) const {
    // The component and the interface are separate bases of the worker, hence the dynamic cast; an
    // index out of range passes through as null.
    return dynamic_cast<IHouseWorker*>(GetWorkerComponent(index));
}

void WorkerBuilding::Initialize() {
    // Only components that implement IHouseWorker are kept, which is why the casts further down
    // are used without a null check.
    if (engine::Component* made = Upward<IWorkers>(GetWorld()).InstantiateWorker())
        if (dynamic_cast<IHouseWorker*>(made)) _workers.emplace_back(made);
    for (const auto& ref : _workers) {
        engine::Component* worker = ref.Get();
        if (!worker) continue;
        // Position comes before the worker's own Initialize, which records the current place as
        // its home.
        worker->GetTransform().SetPosition(GetTransform().Position());
        worker->GetObject()->SetActive(false);
        dynamic_cast<IHouseWorker*>(worker)->Initialize(TaskType);
    }
    for (const auto& o : _house)
        if (engine::Object* house = o.Get()) house->SetActive(false);
}

void WorkerBuilding::ActiveBuilding() {
    IHouseWorker* worker = GetWorker(0);
    const SpecBuildingLevel* level = SpecLevel();
    // Here value1 is the upgrade id whose grade sets the worker's speed and capacity.
    if (worker && level) worker->ActiveWorker(level->value1);
}

void WorkerBuilding::OnBuild() {
    if (IBuildSequences* tutorials = GameManager::Tutorial<IBuildSequences>())
        tutorials->ActiveTutorial(TUTORIAL_TYPE::WORKER, &GetTransform(), nullptr);
}

void WorkerBuilding::HighlightWorker() {
    engine::Component* worker = GetWorkerComponent(0);
    if (!worker) return;
    if (VirtualCameraController* cameras = GameManager::Cam())
        cameras->SetMainTarget(CAM_TYPE::Tutorial, &worker->GetTransform());
    GetWorker(0)->PlayEffect();
}

ENGINE_REGISTER_COMPONENT(WorkerBuilding);

} // namespace game
