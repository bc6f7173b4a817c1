/*
 * Places a bubble over a target and drives its pop and its shrink. Shake and Close mirror each
 * other: each builds its tween if none is active, pauses the other and restarts its own. SetTarget
 * writes the target and both flags together, and OnFrame moves the bubble only when the flags are
 * set and the target still resolves.
 */
#include "game/ui/bubble/UIGame_Bubble.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/TweenManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIGame_Bubble);

engine::Transform* UIGame_Bubble::FollowTarget() const {
    engine::Object* target = _followTarget.Get();
    return target ? &target->GetTransform() : nullptr;
}

void UIGame_Bubble::SetTarget(engine::Transform* target, bool follow) {
    _followTarget = target ? target->GetObject() : nullptr;
    _isFollow = follow;
    _isOwnerInit = target != nullptr;
    if (target) GetTransform().SetPosition(target->Position() + engine::math::kUp * SET_HEIGHT);
}

void UIGame_Bubble::InitializeBubble(engine::Transform* target, bool follow) {
    SetTarget(target, follow);
    Shake();
}

void UIGame_Bubble::Shake() {
    if (!_activeTween || !_activeTween->IsActive()) {
        engine::Transform& t = GetTransform();
        _activeTween =
            engine::TweenManager::Current().PunchScale(t, engine::Vec3(POP_PUNCH), POP_DURATION, 10, 1);
        // The resting scale is the scale the bubble has now; every pop starts there.
        _activeTween->SetTarget(this).SetAutoKill(false).ChangeStartValue(t.LocalScale()).Pause();
    }
    // Pausing the shrink also keeps its completion callback from detaching and hiding the bubble
    // that has just popped.
    if (_deActiveTween && _deActiveTween->IsPlaying()) _deActiveTween->Pause();
    _activeTween->Restart();
}

void UIGame_Bubble::Close() {
    if (!GetObject()->ActiveSelf()) return;
    if (!_deActiveTween || !_deActiveTween->IsActive()) {
        _deActiveTween = engine::TweenManager::Current().Scale(GetTransform(), 0.0f, CLOSE_DURATION);
        // Shrink from the resting scale, also when a pop is half way.
        if (_activeTween) _deActiveTween->ChangeStartValue(_activeTween->StartValue());
        _deActiveTween->SetEase(engine::Ease::InBack)
            .SetTarget(this)
            .SetAutoKill(false)
            .OnComplete([this] {
                // Detaching waits for the end of the shrink, so a following bubble stays over its
                // target until it is hidden. The null target clears _isOwnerInit, which stops
                // OnFrame even though follow is passed as true.
                SetTarget(nullptr, true);
                GetObject()->SetActive(false);
            })
            .Pause();
    }
    if (_activeTween && _activeTween->IsPlaying()) _activeTween->Pause();
    _deActiveTween->Restart();
}

void UIGame_Bubble::OnFrame() {
    // _isOwnerInit only says that a target was given; the null test below covers one that no
    // longer resolves.
    if (!_isFollow || !_isOwnerInit) return;
    if (engine::Transform* target = FollowTarget())
        GetTransform().SetPosition(target->Position() + engine::math::kUp * FOLLOW_HEIGHT);
}

void UIGame_Bubble::OnDestroyed() {
    // Both tweens refer to this component, and the shrink's callback captures it, so neither may
    // outlive it.
    if (_activeTween) _activeTween->Kill();
    if (_deActiveTween) _deActiveTween->Kill();
}

} // namespace game
