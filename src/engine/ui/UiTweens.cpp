/*
 * Builds tweens that move one widget property from its present value to an end value over a
 * duration. The public functions differ only in the getter and setter they hand to the local Of
 * template, which makes the tween in the world's TweenManager and ties it to the component.
 * Nothing is kept here: the returned TweenPtr is the caller's handle for further settings.
 */
#include "engine/ui/UiTweens.hpp"

#include <cmath>

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"

namespace engine {

namespace {

// A tween of one value of a component, reached through a Ref so that a
// destroyed widget is never touched.
template <class T, class C, class Get, class Set>
TweenPtr Of(C& c, const T& end, float duration, Get get, Set set) {
    // Both lambdas copy this Ref and not the reference c, which would dangle if the widget went
    // away in mid-tween.
    Ref<C> ref(&c);
    auto tween = c.GetWorld().template Service<TweenManager>().template To<T>(
        [ref, get]() -> T {
            // With the widget gone the getter still has to return something, so it gives a default
            // T; the setter then writes nothing.
            if (C* p = ref.Get()) return get(*p);
            return T{};
        },
        [ref, set](const T& v) {
            if (C* p = ref.Get()) set(*p, v);
        },
        end, duration);
    tween->SetTarget(static_cast<Component*>(&c));
    return tween;
}

} // namespace

TweenPtr UiTweens::AnchorPos(RectTransform& rt, Vec2 end, float duration) {
    return Of<Vec2>(
        rt, end, duration, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, const Vec2& v) { r.SetAnchoredPosition(v); });
}

TweenPtr UiTweens::AnchorPosX(RectTransform& rt, float end, float duration) {
    return Of<float>(
        rt, end, duration, [](RectTransform& r) { return r.AnchoredPosition().x; },
        [](RectTransform& r, const float& v) {
            // Reads y again at each step, so an AnchorPosY tween running on the same element keeps
            // its own axis.
            r.SetAnchoredPosition({v, r.AnchoredPosition().y});
        });
}

TweenPtr UiTweens::AnchorPosY(RectTransform& rt, float end, float duration) {
    return Of<float>(
        rt, end, duration, [](RectTransform& r) { return r.AnchoredPosition().y; },
        [](RectTransform& r, const float& v) {
            r.SetAnchoredPosition({r.AnchoredPosition().x, v});
        });
}

TweenPtr UiTweens::SizeDelta(RectTransform& rt, Vec2 end, float duration) {
    return Of<Vec2>(
        rt, end, duration, [](RectTransform& r) { return r.SizeDelta(); },
        [](RectTransform& r, const Vec2& v) { r.SetSizeDelta(v); });
}

TweenPtr UiTweens::Fade(Graphic& g, float endAlpha, float duration) {
    return Of<float>(
        g, endAlpha, duration, [](Graphic& x) { return x.Alpha(); },
        [](Graphic& x, const float& a) { x.SetAlpha(a); });
}

TweenPtr UiTweens::Fade(CanvasGroup& group, float endAlpha, float duration) {
    return Of<float>(
        group, endAlpha, duration, [](CanvasGroup& x) { return x.Alpha(); },
        [](CanvasGroup& x, const float& a) { x.SetAlpha(a); });
}

TweenPtr UiTweens::ColorTo(Graphic& g, const Color& end, float duration) {
    return Of<Color>(
        g, end, duration, [](Graphic& x) { return x.GetColor(); },
        [](Graphic& x, const Color& c) { x.SetColor(c); });
}

TweenPtr UiTweens::FillAmount(Image& image, float end, float duration) {
    return Of<float>(
        image, end, duration, [](Image& x) { return x.FillAmount(); },
        [](Image& x, const float& v) { x.SetFillAmount(v); });
}

TweenPtr UiTweens::Value(Slider& slider, float end, float duration, bool snapping) {
    // Rounds what is written, not the tween's own value: with snapping, 1.4 sets 1 and 1.5 sets 2,
    // and an end of 2.6 finishes on 3.
    return Of<float>(
        slider, end, duration, [](Slider& x) { return x.Value(); },
        [snapping](Slider& x, const float& v) { x.SetValue(snapping ? std::round(v) : v); });
}

} // namespace engine
