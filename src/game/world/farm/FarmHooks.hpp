#pragma once
// The farms' calls into subsystems that come later, as replaceable slots and
// small interfaces with safe defaults:
//   - the worker registry takes the farms' tasks (default: nobody works them);
//   - the sales counter learns which products it may be asked for (default:
//     nobody asks);
//   - a field's growth bar is any component of the field's indicator object
//     that implements IGrowthProgress (default: no bar);
//   - a farm's ad pickup is any component of the pickup object that
//     implements IFarmADItem (default: the product has no pickup).
//
//   FarmHooks::Of(world).addWorkerTask = [](std::shared_ptr<WorkerTask> t) {
//   GameManager::Worker()->AddTask(t); }; FarmHooks::Of(world).setCounterDemand = [](ITEM_TYPE t, int level,
//   bool on) {
//       GameManager::Counter()->SetFarmItemInfo(t, level, on);
//   };
#include <functional>
#include <memory>

#include "engine/core/World.hpp"
#include "game/specdata/SpecEnums.hpp"

namespace game {

class WorkerTask;

class FarmHooks final : public engine::WorldService {
public:
    explicit FarmHooks(engine::World&) {}
    static FarmHooks& Of(engine::World& world) { return world.Service<FarmHooks>(); }
    static FarmHooks& Current() { return Of(engine::World::Current()); }

    std::function<void(std::shared_ptr<WorkerTask>)> addWorkerTask = [](std::shared_ptr<WorkerTask>) {};
    std::function<void(std::shared_ptr<WorkerTask>)> removeWorkerTask = [](std::shared_ptr<WorkerTask>) {};
    // Registers a product as a counter demand at the building's level, locked
    // or unlocked (the counter's SetFarmItemInfo).
    std::function<void(ITEM_TYPE itemType, int level, bool unlocked)> setCounterDemand = [](ITEM_TYPE, int,
                                                                                            bool) {};
};

// A bar that runs for `duration` seconds, showing the time left when `showTime`.
class IGrowthProgress {
public:
    virtual ~IGrowthProgress() = default;
    virtual void Initialize(float duration, bool showTime) = 0;
};

// A farm's ad pickup of its product.
class IFarmADItem {
public:
    virtual ~IFarmADItem() = default;
    // Sets the pickup up for the kind and amount (it stays hidden).
    virtual void Initialize(ITEM_TYPE itemType, int amount) = 0;
    // Shows the pickup offering `amount` goods.
    virtual void SpawnADItem(int amount) = 0;
};

} // namespace game
