#include "game/GameSetup.hpp"

#include "engine/core/World.hpp"

namespace game {

void InstallGame(engine::World& /*world*/) {}

} // namespace game
