#pragma once
// The game world's save slots, written inside every save of the player data
// (in the same batch, so they commit or roll back together); the game's setup
// installs the world's writer (Upward.hpp). By default there are none.
namespace game {

class IWorldSaveSlots {
public:
    virtual ~IWorldSaveSlots() = default;
    // May throw; the save then writes nothing.
    virtual void SaveAll() {}
};

} // namespace game
