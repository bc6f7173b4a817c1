#pragma once
// The workers hear of bought upgrades of a worker's stat or level; the worker
// registry implements it and the game's setup installs it (Upward.hpp). By
// default nobody hears.
namespace game {

class IWorkerUpgrades {
public:
    virtual ~IWorkerUpgrades() = default;
    virtual void OnWorkerUpgrade(int /*upgradeId*/) {}
};

} // namespace game
