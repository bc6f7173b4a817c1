/*
 * Builds two paused scale tweens once, at creation, and afterwards only restarts or pauses them as
 * the pointer goes down and up. Both drive the same transform, so each handler pauses the other's
 * tween before restarting its own.
 */
#include "game/ui/widget/UIButton_TouchBounce.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/TweenManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIButton_TouchBounce);

void UIButton_TouchBounce::OnCreated() {
    engine::Transform& t = GetTransform();
    _defaultScale = t.LocalScale();
    auto& tweens = engine::TweenManager::Current();
    _touchTweener = tweens.Scale(t, _defaultScale * TargetScale, 0.1f);
    // Auto-kill is off because a finished tween must survive for the next Restart; OnDestroyed
    // therefore has to kill both.
    _touchTweener->SetTarget(this).SetRealTime().SetAutoKill(false).Pause();
    _returnTweener = tweens.Scale(t, _defaultScale, 0.08f);
    _returnTweener->SetTarget(this).SetRealTime().SetAutoKill(false).Pause();
}

bool UIButton_TouchBounce::Gate() const {
    const engine::Button* button = _button.Get();
    // With no button assigned the effect always plays.
    return !button || button->Interactable();
}

void UIButton_TouchBounce::OnPress(const engine::PointerEvent&) {
    if (!_isTouching || !Gate()) return;
    if (_returnTweener) _returnTweener->Pause();
    if (_touchTweener) _touchTweener->Restart();
}

void UIButton_TouchBounce::OnRelease(const engine::PointerEvent&) {
    if (!Gate()) return;
    if (_touchTweener) _touchTweener->Pause();
    if (_returnTweener) _returnTweener->Restart();
}

void UIButton_TouchBounce::OnDeactivate() {
    if (_touchTweener) _touchTweener->Pause();
    if (_returnTweener) _returnTweener->Pause();
    // Pausing alone would leave the object stuck at a half-shrunk scale, so the resting scale is
    // written back directly.
    GetTransform().SetLocalScale(_defaultScale);
}

void UIButton_TouchBounce::OnDestroyed() {
    if (_touchTweener) _touchTweener->Kill();
    if (_returnTweener) _returnTweener->Kill();
}

} // namespace game
