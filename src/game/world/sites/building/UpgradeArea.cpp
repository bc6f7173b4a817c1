/*
 * Uses one tween as both the gauge's animation and the timer: its completion opens the popup, and
 * killing it on exit cancels that.
 */
#include "game/world/sites/building/UpgradeArea.hpp"

#include "engine/core/Registry.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "game/system/Upward.hpp"
#include "game/world/sites/building/IPopupOpener.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

void UpgradeArea::OnPlayerEnter(PlayerBehaviour* player) {
    InteractBeviour::OnPlayerEnter(player);
    engine::Image* gauge = _imgFiil.Get();
    // With no gauge image there is no tween, so this pad opens no popup.
    if (!gauge) return;
    if (_fillTween) _fillTween->Kill();
    engine::Ref<engine::Image> ref(gauge);
    engine::World* world = &GetWorld();
    _fillTween = engine::TweenManager::Current().To<float>([ref] { return ref ? ref->FillAmount() : 0.0f; },
                                                           [ref](const float& v) {
                                                               if (ref) ref->SetFillAmount(v);
                                                           },
                                                           1.0f, 1.0f);
    // From an empty gauge the popup opens 0.5 + 1.0 = 1.5 s after arrival. The stage id is read at
    // that moment, not on arrival.
    _fillTween->SetDelay(0.5f).SetTarget(gauge).OnComplete(
        [world] { Upward<IPopupOpener>(*world).OpenUpgradePopup(GameManager::CurrentStageID()); });
}

void UpgradeArea::OnPlayerExit(PlayerBehaviour* player) {
    InteractBeviour::OnPlayerExit(player);
    // The kill comes before the gauge is emptied, so no further tween step overwrites the zero.
    if (_fillTween) _fillTween->Kill();
    _fillTween.reset();
    if (engine::Image* gauge = _imgFiil.Get()) gauge->SetFillAmount(0);
}

ENGINE_REGISTER_COMPONENT(UpgradeArea);

} // namespace game
