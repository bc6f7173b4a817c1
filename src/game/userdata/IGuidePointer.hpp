#pragma once
// The guide pointer's part in the player data: the progress that builds,
// upgrades, harvests and sales report, and the guide arrow. The guide pointer
// (in the game world) implements it and the game's setup installs it
// (Upward.hpp). By default progress goes straight to the container's guide
// part and the arrow does nothing.
#include "game/specdata/SpecEnums.hpp"

namespace game {

class UserDataContainer;

class IGuidePointer {
public:
    virtual ~IGuidePointer() = default;
    // Progress of a quest step reported by the game.
    virtual void Progress(UserDataContainer& data, QUEST_TYPE questType, int flag, int amount);
    // Hides the screen indicator and the player's quest arrow.
    virtual void HideIndicator() {}
    // Points the arrow at the current step's target.
    virtual void ShowIndicator() {}
};

} // namespace game
