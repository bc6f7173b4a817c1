#pragma once
// Wires the game's subsystems into each other and into a new world: the hooks
// through which earlier subsystems reach later ones are filled here.
namespace engine {
class World;
}

namespace game {

void InstallGame(engine::World& world);

} // namespace game
