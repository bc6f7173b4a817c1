#pragma once
// The opening animation of a panel: it scales in (from ScaleStart to
// ScaleEnd) or slides up from one panel height below its place. Always in
// real time, so a popup animates also while the game's time scale is 0.
// Every popup's Open plays it once per opening; PlayOnEnable plays it
// whenever the object is switched on.
#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"
#include "engine/text/EnumNames.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class RectTransform;
}

namespace game {

enum class AnimType : int { Scale = 0, Move = 1 };
ENGINE_ENUM_NAMES(AnimType, Scale, Move)

class UICommon_TweenAnim : public engine::Component {
public:
    game::AnimType AnimType = game::AnimType::Scale;
    bool PlayOnEnable = false;
    float Duration = 0.2f;
    float Delay = 0;
    float ScaleStart = 0.5f;
    float ScaleEnd = 1;
    engine::Ease ScaleEase = engine::Ease::OutBack;
    engine::Ease MoveEase = engine::Ease::OutQuint;

    void DoAnim();
    // Stops the object's tweens where they are.
    void KillAnim();

    void OnActivate() override;

    template <class F> static void Describe(F& f) {
        f.Field("AnimType", &UICommon_TweenAnim::AnimType)
            .Field("PlayOnEnable", &UICommon_TweenAnim::PlayOnEnable)
            .Field("Duration", &UICommon_TweenAnim::Duration)
            .Field("Delay", &UICommon_TweenAnim::Delay)
            .Field("ScaleStart", &UICommon_TweenAnim::ScaleStart)
            .Field("ScaleEnd", &UICommon_TweenAnim::ScaleEnd)
            .Field("ScaleEase", &UICommon_TweenAnim::ScaleEase)
            .Field("MoveEase", &UICommon_TweenAnim::MoveEase);
    }

private:
    engine::RectTransform* Rect();

    engine::TweenPtr _tweenerCore;
    engine::RectTransform* _rectTransform = nullptr;
};

} // namespace game
