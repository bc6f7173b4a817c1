#pragma once
// The guide calls of harvests and pick-ups: progress of a quest step, and the
// arrow pointed again while the current step is a SELL quest. They go to the
// guide pointer (IGuidePointer), which the game's setup installs.
#include "game/specdata/SpecEnums.hpp"

namespace game {

class WorldGuide {
public:
    static void Progress(QUEST_TYPE questType, int flag, int amount);
    static void ShowIndicatorOnSell();
};

} // namespace game
