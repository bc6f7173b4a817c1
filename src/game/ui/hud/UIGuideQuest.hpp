#pragma once
// The icons the guide panel shows for a quest step; its text comes from
// GuideManager::GetQuestDescription.
#include <string>
#include <utility>

#include "engine/assets/Sprite.hpp"
#include "game/specdata/SpecEnums.hpp"

namespace game {

class UIGuideQuest {
public:
    // The main icon and the second one (or nothing).
    static std::pair<engine::SpritePtr, engine::SpritePtr> Icons(QUEST_TYPE questType, int flag);
};

} // namespace game
