/*
 * Rereads the player's level data on each refresh and writes the level, the experience text and
 * the bar from it; without that data the display stays as it was.
 */
#include "game/ui/hud/UIMain_LevelUp.hpp"

#include <string>

#include "engine/text/Format.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserLevel.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIMain_LevelUp);

void UIMain_LevelUp::Refresh() {
    const UserLevel* level = UserDataManager::Level();
    if (!level) return;
    const float next = level->GetNextLevelExp();
    if (engine::Text* label = _txtLevel.Get()) label->SetText(std::to_string(level->Level + 1));
    if (engine::Text* exp = _txtExp.Get()) exp->SetText(engine::Format("{0:N0}/{1:N0}", level->Exp, next));
    // The bar gets a fraction: 1,250 of 3,000 gives about 0.42. A next value of 0 or less gives an
    // empty bar and avoids dividing by zero.
    if (engine::Slider* bar = _sliderExp.Get()) bar->SetValue(next > 0 ? level->Exp / next : 0);
}

void UIMain_LevelUp::OnEventNotify(EVENT_TYPE eventType, const EventMessage&) {
    if (eventType == EVENT_TYPE::LEVEL) Refresh();
}

} // namespace game
