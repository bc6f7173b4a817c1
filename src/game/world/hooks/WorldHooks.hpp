#pragma once
// The game world's calls into subsystems that come later (popups and the
// letterbox, the guide arrow, ads and the ad pickups, workers), as
// replaceable slots with safe defaults. The game's set-up fills them in per
// world as those subsystems land:
//
//   auto& hooks = game::WorldHooks::Of(world);
//   hooks.setLetterBox = [](bool show) { SystemManager::UI()->SetLetterBox(show); };
//   hooks.spawnMoneyItem = [](int remain) { GameManager::ADItem()->SpawnMoneyItem(remain); };
//
// Every default does nothing (or reports "not present"), so the world runs
// without them: no popup opens, no letterbox shows, no pickup appears.
#include <functional>

#include "engine/core/World.hpp"

namespace engine {
class Component;
}

namespace game {

class WorldHooks final : public engine::WorldService {
public:
    explicit WorldHooks(engine::World&) {}
    static WorldHooks& Of(engine::World& world) { return world.Service<WorldHooks>(); }
    static WorldHooks& Current() { return Of(engine::World::Current()); }

    // ---- popups and the letterbox
    // Shows or hides the letterbox bars of the build sequences (and raises LETTERBOX).
    std::function<void(bool show)> setLetterBox = [](bool) {};
    // Opens the upgrade popup for a stage's upgrade group.
    std::function<void(int stageId)> openUpgradePopup = [](int) {};
    // Closes the upgrade popup when it is open.
    std::function<void()> closeUpgradePopup = [] {};
    // Opens the stage travel popup on a stage (it selects the stage, plays the
    // travel, empties the per-stage registries and loads the stage's scene).
    std::function<void(int stageId)> openStagePopup = [](int) {};

    // ---- the guide arrow
    std::function<void()> hideGuideIndicator = [] {};

    // ---- ads
    std::function<void()> requestBanner = [] {};

    // ---- ad pickups in the world
    // Once per process, when the game manager initialises.
    std::function<void()> initializeAdItems = [] {};
    // Drops the stage's pickups (stage entry).
    std::function<void()> clearAdItems = [] {};
    // A purchase pad ran out of money with `remainAmount` still to pay: show a
    // money pickup when ads are active.
    std::function<void(int remainAmount)> spawnMoneyItem = [](int) {};

    // ---- workers
    // A new worker for a worker house (the worker registry makes it): its
    // component, which implements IHouseWorker; nothing while there are no workers.
    std::function<engine::Component*()> instantiateWorker = []() -> engine::Component* { return nullptr; };
};

} // namespace game
