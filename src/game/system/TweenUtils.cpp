/*
 * Moves an element along a curve whose control point lies above and beside its start, scaling it
 * on the way. DoBezier hands the work to an eased tween, while the two routines work out their end
 * point and scale and leave the frame loop to FrameBezier. Both ways use Bezier for the position
 * and hold objects through references that are checked at each step, because either object can
 * vanish in mid-flight.
 */
#include "game/system/TweenUtils.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/Object.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/TweenManager.hpp"

namespace game {
namespace {
// a at 0 and b at 1 exactly.
engine::Vec3 Mix(const engine::Vec3& a, const engine::Vec3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // At t = 1 the weights are exactly 0 and 1. The shorter a + (b - a) * t could miss b by a
    // rounding error.
    return a * (1.0f - t) + b * t;
}
} // namespace

engine::Vec3 TweenUtils::Bezier(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c,
                                float t) {
    // Blends the two legs, then blends the results. With heights 0, 4 and 0 at t = 0.5 both legs
    // give 2, so the point is at 2: the arc peaks at half the control point's height.
    return Mix(Mix(a, b, t), Mix(b, c, t), t);
}

engine::TweenPtr TweenUtils::DoBezier(engine::Transform* target, engine::Transform* element,
                                      float targetScale, float targetHeight, float duration, float upPower,
                                      float rightPower, engine::Ease ease, std::function<void()> callback) {
    // Without an element there is no tween and the callback is not run, so callers must check the
    // result for null.
    if (!element) return nullptr;
    struct Flight {
        engine::Ref<engine::Object> target;
        engine::Ref<engine::Object> element;
        engine::Vec3 start;
        engine::Vec3 control;
        engine::Vec3 lastEnd;
    };
    // Shared, so that copies of the update function work on the same lastEnd.
    auto flight = std::make_shared<Flight>();
    flight->target = target ? target->GetObject() : nullptr;
    flight->element = element->GetObject();
    flight->start = element->Position();
    engine::Vec3 side = engine::Random::OnUnitSphere();
    // Flattened but not stretched back to length 1, so the sideways shift varies between 0 and
    // rightPower.
    side.y = 0;
    flight->control = flight->start + engine::math::kUp * upPower + side * rightPower;
    // With no target the flight comes back to its own start, raised by targetHeight.
    flight->lastEnd = target ? target->Position() : flight->start;

    auto update = [flight, duration, targetHeight, targetScale](float v) {
        engine::Object* e = flight->element.Get();
        if (!e) return;
        // The value arrives as eased time from 0 to duration. Easing that overshoots is cut off
        // here, and a zero duration goes straight to the end instead of dividing by zero.
        const float t = duration > 0 ? std::clamp(v / duration, 0.0f, 1.0f) : 1.0f;
        if (engine::Object* tg = flight->target.Get()) flight->lastEnd = tg->GetTransform().Position();
        const engine::Vec3 end = flight->lastEnd + engine::math::kUp * targetHeight;
        e->GetTransform().SetPosition(Bezier(flight->start, flight->control, end, t));
        // With a targetScale of 3, halfway gives 2. The result replaces the element's own scale
        // rather than multiplying it.
        const float s = 1.0f + t * (targetScale - 1.0f);
        e->GetTransform().SetLocalScale(engine::Vec3(s));
    };
    engine::TweenPtr tween = engine::TweenManager::Current().Number(0.0f, duration, duration, update);
    tween->SetEase(ease).SetTarget(element->GetObject());
    if (callback) tween->OnComplete(std::move(callback));
    return tween;
}

namespace {
// The frame-driven flight of both routines: at the end of every frame the
// element moves on by the frame's game time towards `end()`, scaled by
// `scale(t)`; once the duration has passed the callback runs.
engine::Routine FrameBezier(engine::Ref<engine::Object> elementRef, engine::Vec3 start, engine::Vec3 control,
                            std::function<engine::Vec3()> end, std::function<float(float)> scale,
                            float duration, std::function<void()> callback) {
    float timer = 0;
    for (;;) {
        co_await engine::EndOfFrame();
        // Tested before the move, so the callback comes a frame after the element has arrived.
        // With a duration of 0.25 and frames of 0.1 the timer reaches 0.3 in the third frame,
        // which places the element at the end, and the fourth frame leaves the loop.
        if (timer > duration) break;
        engine::Object* e = elementRef.Get();
        // A lost element ends the flight without the callback, but only while the duration has not
        // passed, since that test comes first.
        if (!e) co_return;
        timer += engine::Time::DeltaTime();
        const float t = duration > 0 ? std::clamp(timer / duration, 0.0f, 1.0f) : 1.0f;
        e->GetTransform().SetPosition(TweenUtils::Bezier(start, control, end(), t));
        e->GetTransform().SetLocalScale(engine::Vec3(scale(t)));
    }
    if (callback) callback();
}
} // namespace

engine::Routine TweenUtils::BezierTargetTweenRoutine(engine::Transform* target, engine::Transform* element,
                                                     float targetScale, float duration, float upPower,
                                                     float rightPower, std::function<void()> callback) {
    if (!element) co_return;
    engine::Ref<engine::Object> targetRef = target ? target->GetObject() : nullptr;
    const engine::Vec3 start = element->Position();
    const engine::Vec3 control = start + engine::math::kUp * upPower + engine::math::kRight * rightPower;
    // The target's last position stays the end point once it is gone.
    auto end = std::make_shared<engine::Vec3>(target ? target->Position() : start);
    // Made before it is awaited: a lambda written inside a co_await would be
    // destroyed twice by the compiler we build with.
    engine::Routine flight = FrameBezier(
        element->GetObject(), start, control,
        [targetRef, end] {
            if (engine::Object* tg = targetRef.Get()) *end = tg->GetTransform().Position();
            return *end;
        },
        [targetScale](float t) { return 1.0f + t * (targetScale - 1.0f); }, duration, std::move(callback));
    co_await std::move(flight);
}

engine::Routine TweenUtils::BezierTweenRoutine(engine::Vec3 targetPos, engine::Transform* element,
                                               float upOffset, float rightOffset, float duration,
                                               std::function<void()> callback) {
    if (!element) co_return;
    const engine::Vec3 start = element->Position();
    const engine::Vec3 control = start + engine::math::kUp * upOffset + engine::math::kRight * rightOffset;
    // The end is fixed here, one up vector above the given position, and does not follow anything
    // that moves.
    const engine::Vec3 end = targetPos + engine::math::kUp;
    engine::Routine flight = FrameBezier(
        element->GetObject(), start, control, [end] { return end; }, [](float t) { return 1.0f - 0.5f * t; },
        duration, std::move(callback));
    co_await std::move(flight);
}

} // namespace game
