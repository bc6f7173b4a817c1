#pragma once
// Wires the game into a new world, in one place: the implementations of the
// small interfaces through which a lower layer reaches a higher one
// (Upward.hpp) are installed here. A test calls it too, then replaces the
// single pieces it watches:
//
//   game::InstallGame(world);
//   game::SetUpward<game::ILetterbox>(world, &recorder);
namespace engine {
class World;
}

namespace game {

void InstallGame(engine::World& world);

} // namespace game
