#pragma once
// Flights of world objects along a quadratic Bezier curve.
//
//   TweenUtils::DoBezier(&player.GetTransform(), &item.GetTransform(), 2, 0, 0.4f, 4, 0,
//                        engine::Ease::OutQuad, [item] { ... });
//
// DoBezier runs on a tween in game time: the control point bulges up by
// `upPower` and to a random side by up to `rightPower`; the end point is the
// target's position (plus `targetHeight` up), read again at every update, so
// the element reaches a moving target exactly when the flight ends; the scale
// goes from 1 to `targetScale` with the same eased progress. The callback
// runs once at the end. A target destroyed during the flight keeps its last
// position as the end point; an element destroyed during it ends the flight
// without the callback.
#include <functional>

#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Tween.hpp"

namespace game {

class TweenUtils {
public:
    static engine::TweenPtr DoBezier(engine::Transform* target, engine::Transform* element, float targetScale,
                                     float targetHeight, float duration, float upPower, float rightPower,
                                     engine::Ease ease, std::function<void()> callback);

    // Frame-driven flights (started with StartRoutine on a component): at the
    // end of every frame the element moves on by the frame's game time; the
    // callback runs when the duration has passed.
    static engine::Routine BezierTargetTweenRoutine(engine::Transform* target, engine::Transform* element,
                                                    float targetScale, float duration, float upPower,
                                                    float rightPower, std::function<void()> callback);
    static engine::Routine BezierTweenRoutine(engine::Vec3 targetPos, engine::Transform* element,
                                              float upOffset, float rightOffset, float duration,
                                              std::function<void()> callback);

    // The point at `t` (clamped to 0..1) of the curve from `a` to `c` with
    // control point `b`; exactly `a` at 0 and `c` at 1.
    static engine::Vec3 Bezier(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c, float t);
};

} // namespace game
