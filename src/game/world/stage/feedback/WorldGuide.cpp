/*
 * Forwards guide calls once the data they depend on is present.
 */
#include "game/world/stage/feedback/WorldGuide.hpp"

#include "game/specdata/SpecGuide.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/IGuidePointer.hpp"
#include "game/userdata/UserDataManager.hpp"

namespace game {

void WorldGuide::Progress(QUEST_TYPE questType, int flag, int amount) {
    UserDataManager* manager = UserDataManager::InstanceIfAny();
    UserDataContainer* container = manager ? manager->Container() : nullptr;
    // Progress reported before the container exists is dropped, not kept for later.
    if (!container) return;
    Upward<IGuidePointer>().Progress(*container, questType, flag, amount);
}

void WorldGuide::ShowIndicatorOnSell() {
    UserGuide* guide = UserDataManager::Guide();
    const SpecGuide* step = guide ? guide->CurrentSpec() : nullptr;
    // No guide, no current step and a step of another type all end here, leaving the indicator as
    // it is.
    if (!step || step->quest_type != QUEST_TYPE::SELL) return;
    Upward<IGuidePointer>().ShowIndicator();
}

} // namespace game
