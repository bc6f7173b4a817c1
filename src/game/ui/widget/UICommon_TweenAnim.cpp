/*
 * Puts the panel in its start pose at once and then tweens it to the end pose, by vertical
 * position or by scale depending on AnimType.
 */
#include "game/ui/widget/UICommon_TweenAnim.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiTweens.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UICommon_TweenAnim);

engine::RectTransform* UICommon_TweenAnim::Rect() {
    if (!_rectTransform) _rectTransform = GetObject()->GetComponent<engine::RectTransform>();
    return _rectTransform;
}

void UICommon_TweenAnim::DoAnim() {
    if (AnimType == game::AnimType::Move) {
        engine::RectTransform* rect = Rect();
        if (!rect) return;
        const engine::Vec2 at = rect->AnchoredPosition();
        // Only y is animated: a panel 300 high starts at -300 and ends at 0, whatever y it had
        // before.
        rect->SetAnchoredPosition({at.x, -rect->RectSize().y});
        engine::UiTweens::AnchorPosY(*rect, 0, Duration)->SetDelay(Delay).SetEase(MoveEase).SetRealTime();
        return;
    }
    engine::Transform& t = GetTransform();
    // Set before the tween so that the panel already has its start scale while the delay runs.
    t.SetLocalScale(engine::Vec3(ScaleStart));
    engine::TweenManager::Current()
        .Scale(t, ScaleEnd, Duration)
        ->SetTarget(GetObject())
        .SetDelay(Delay)
        .SetEase(ScaleEase)
        .SetRealTime();
}

void UICommon_TweenAnim::KillAnim() {
    // Finds tweens by their target, so others aimed at the same object stop too.
    engine::TweenManager::Current().Kill(GetObject());
    if (_tweenerCore) _tweenerCore->Kill();
}

void UICommon_TweenAnim::OnActivate() {
    if (PlayOnEnable) DoAnim();
}

} // namespace game
