#pragma once
// Tween shortcuts for widgets, on top of the world's TweenManager. Each tween
// targets the widget's object (so TweenManager::Kill(object) stops it) and
// dies quietly when the widget is destroyed. Settings chain as usual:
//
//   engine::UiTweens::AnchorPosY(*rect, 0, 0.2f)->SetEase(engine::Ease::OutQuint).SetRealTime();
//   engine::UiTweens::Fade(*group, 0, 0.3f)->OnComplete([&] { panel->SetActive(false); });
//   engine::UiTweens::Value(*slider, 0.6f, 0.2f);
#include "engine/tween/TweenManager.hpp"

namespace engine {

class RectTransform;
class Graphic;
class CanvasGroup;
class Image;
class Slider;

class UiTweens {
public:
    // The anchored position (both axes, or one).
    static TweenPtr AnchorPos(RectTransform& rt, Vec2 end, float duration);
    static TweenPtr AnchorPosX(RectTransform& rt, float end, float duration);
    static TweenPtr AnchorPosY(RectTransform& rt, float end, float duration);
    static TweenPtr SizeDelta(RectTransform& rt, Vec2 end, float duration);
    // The alpha of an image, raw image or text (its colour's alpha), or of a canvas group.
    static TweenPtr Fade(Graphic& g, float endAlpha, float duration);
    static TweenPtr Fade(CanvasGroup& group, float endAlpha, float duration);
    static TweenPtr ColorTo(Graphic& g, const Color& end, float duration);
    static TweenPtr FillAmount(Image& image, float end, float duration);
    // The slider's value (through SetValue, so listeners hear every step);
    // with `snapping` each step is rounded to a whole number.
    static TweenPtr Value(Slider& slider, float end, float duration, bool snapping = false);
};

} // namespace engine
