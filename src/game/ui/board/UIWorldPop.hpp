#pragma once
// The show and hide motion of world boards and pickup labels: Open shows the
// widget and pops it (a punch of 0.3 on each axis, 0.3 s); Close shrinks it to
// scale 0 in 0.5 s (ease InBack) and hides it. Both tweens are built on first
// use, kept and restarted; a pop starts from the widget's resting scale, so a
// widget shrunk by Close shows at full size again.
//
//   _pop.Open(*this);
//   _pop.Close(*this);
#include "engine/math/Math.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Component;
}

namespace game {

class UIWorldPop {
public:
    static constexpr float PUNCH = 0.3f;
    static constexpr float PUNCH_DURATION = 0.3f;
    static constexpr float CLOSE_DURATION = 0.5f;

    void Open(engine::Component& widget);
    void Close(engine::Component& widget);
    void Kill();

    const engine::TweenPtr& ActiveTween() const { return _activeTween; }
    const engine::TweenPtr& DeActiveTween() const { return _deActiveTween; }

private:
    void KeepRestScale(engine::Component& widget);

    engine::TweenPtr _activeTween;
    engine::TweenPtr _deActiveTween;
    bool _hasRestScale = false;
    engine::Vec3 _restScale{1};
};

} // namespace game
