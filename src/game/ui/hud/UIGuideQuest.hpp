#pragma once
// What the guide panel shows for a quest step: its icons and its text.
// The text is the localised "QUEST_{type}" used as a format with the step's
// target name in green ({0}) and its target count ({1}).
//
//   UIGuideQuest::Description(QUEST_TYPE::FARM, 1, 10)   // "Harvest <color=green>Tomato</color> 10"
#include <string>
#include <utility>

#include "engine/assets/Sprite.hpp"
#include "game/specdata/SpecEnums.hpp"

namespace game {

class UIGuideQuest {
public:
    // The main icon and the second one (or nothing).
    static std::pair<engine::SpritePtr, engine::SpritePtr> Icons(QUEST_TYPE questType, int flag);
    static std::string Description(QUEST_TYPE questType, int flag, int clearProgress);
};

} // namespace game
