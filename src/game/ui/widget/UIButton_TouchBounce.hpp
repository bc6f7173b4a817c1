#pragma once
// Press feedback: the object shrinks to TargetScale of its resting scale in
// 0.1 s while pressed and returns in 0.08 s on release, in real time.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/math/Math.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace game {

class UIButton_TouchBounce : public engine::Component,
                             public engine::IPointerPressHandler,
                             public engine::IPointerReleaseHandler {
public:
    float TargetScale = 0.96f;

    void OnPress(const engine::PointerEvent& e) override;
    void OnRelease(const engine::PointerEvent& e) override;

    void OnCreated() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

    template <class F> static void Describe(F& f) {
        f.Field("TargetScale", &UIButton_TouchBounce::TargetScale)
            .Field("_button", &UIButton_TouchBounce::_button);
    }

private:
    bool Gate() const;

    engine::Vec3 _defaultScale{1};
    engine::Ref<engine::Button> _button;
    bool _isTouching = true;
    engine::TweenPtr _touchTweener;
    engine::TweenPtr _returnTweener;
};

} // namespace game
