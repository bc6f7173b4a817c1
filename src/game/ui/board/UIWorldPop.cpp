/*
 * Runs two opposing scale tweens on a widget so that the last request wins. Open and Close both
 * record the resting scale first, build their own tween if none is active, pause the other and
 * restart their own. Hiding happens only when the shrink completes, so a pop that interrupts it
 * leaves the widget shown.
 */
#include "game/ui/board/UIWorldPop.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/TweenManager.hpp"

namespace game {

void UIWorldPop::KeepRestScale(engine::Component& widget) {
    // Recorded only once, because a later call may find the widget in the middle of a pop or
    // already shrunk to 0.
    if (_hasRestScale) return;
    _restScale = widget.GetTransform().LocalScale();
    _hasRestScale = true;
}

void UIWorldPop::Open(engine::Component& widget) {
    KeepRestScale(widget);
    widget.GetObject()->SetActive(true);
    engine::Transform& t = widget.GetTransform();
    if (!_activeTween || !_activeTween->IsActive()) {
        _activeTween =
            engine::TweenManager::Current().PunchScale(t, engine::Vec3(PUNCH), PUNCH_DURATION, 10, 1);
        _activeTween->SetTarget(&widget).SetAutoKill(false).ChangeStartValue(_restScale).Pause();
    }
    if (_deActiveTween && _deActiveTween->IsPlaying()) _deActiveTween->Pause();
    _activeTween->Restart();
}

void UIWorldPop::Close(engine::Component& widget) {
    KeepRestScale(widget);
    if (!_deActiveTween || !_deActiveTween->IsActive()) {
        _deActiveTween = engine::TweenManager::Current().Scale(widget.GetTransform(), 0.0f, CLOSE_DURATION);
        // Shrink from the resting scale, also when a pop is half way.
        _deActiveTween->ChangeStartValue(_restScale);
        // The completion callback keeps this raw pointer, so Kill must be called before the widget
        // is destroyed.
        engine::Component* owner = &widget;
        _deActiveTween->SetEase(engine::Ease::InBack)
            .SetTarget(owner)
            .SetAutoKill(false)
            .OnComplete([owner] { owner->GetObject()->SetActive(false); })
            .Pause();
    }
    if (_activeTween && _activeTween->IsPlaying()) _activeTween->Pause();
    _deActiveTween->Restart();
}

void UIWorldPop::Kill() {
    if (_activeTween) _activeTween->Kill();
    if (_deActiveTween) _deActiveTween->Kill();
}

} // namespace game
