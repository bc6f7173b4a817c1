#include "game/GameSetup.hpp"

#include "engine/core/World.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/system/BootHooks.hpp"

namespace game {

void InstallGame(engine::World& world) {
    BootHooks& boot = BootHooks::Of(world);
    boot.loadTables = [] { SpecDataManager::Instance()->LoadSpecData(); };
}

} // namespace game
