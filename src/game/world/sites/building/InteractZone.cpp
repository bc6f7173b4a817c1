/*
 * Scales its object up on arrival and back on departure, with one tween handle shared by both
 * directions.
 */
#include "game/world/sites/building/InteractZone.hpp"

#include "engine/core/Registry.hpp"
#include "engine/tween/TweenManager.hpp"

namespace game {

void InteractZone::OnPlayerEnter(PlayerBehaviour* player) {
    InteractBeviour::OnPlayerEnter(player);
    ScaleTo(1.2f);
}

void InteractZone::OnPlayerExit(PlayerBehaviour* player) {
    InteractBeviour::OnPlayerExit(player);
    ScaleTo(1.0f);
}

void InteractZone::ScaleTo(float scale) {
    // Stepping in and out within 0.2 s would otherwise leave two tweens writing the same scale.
    if (_scaleTween) _scaleTween->Kill();
    _scaleTween = engine::TweenManager::Current().Scale(GetTransform(), scale, 0.2f);
    _scaleTween->SetEase(engine::Ease::OutQuart);
}

ENGINE_REGISTER_COMPONENT(InteractZone);

} // namespace game
