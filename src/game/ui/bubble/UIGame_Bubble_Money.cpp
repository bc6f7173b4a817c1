/*
 * Writes each amount as given without adding it up, so calls with 5 and then 8 show +5 and then
 * +8.
 */
#include "game/ui/bubble/UIGame_Bubble_Money.hpp"

#include "engine/text/Format.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIGame_Bubble_Money);

void UIGame_Bubble_Money::SetPickingAmount(int amount) {
    if (engine::Text* text = _txtPickingAmount.Get()) text->SetText(engine::Format("+{0}", amount));
    Shake();
}

void UIGame_Bubble_Money::SetIcon(engine::SpritePtr icon) {
    if (engine::Image* image = _imgIcon.Get()) image->SetSprite(std::move(icon));
}

} // namespace game
