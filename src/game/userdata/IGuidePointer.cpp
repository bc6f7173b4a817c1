/*
 * The default progress report goes unchanged to the guide part of the container passed in.
 */
#include "game/userdata/IGuidePointer.hpp"

#include "game/userdata/UserDataContainer.hpp"

namespace game {

void IGuidePointer::Progress(UserDataContainer& data, QUEST_TYPE questType, int flag, int amount) {
    data.Guide.Progress(questType, flag, amount);
}

} // namespace game
