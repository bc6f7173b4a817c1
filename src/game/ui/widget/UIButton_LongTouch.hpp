#pragma once
// Repeats a button's click while it is held: first after 0.15 s, then faster
// by 0.04 s every 0.6 s down to every 0.04 s, in real time. While held, the
// scroll view it sits in does not scroll.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/ScrollView.hpp"

namespace game {

class UIButton_LongTouch : public engine::Component,
                           public engine::IPointerPressHandler,
                           public engine::IPointerReleaseHandler {
public:
    static constexpr float FIRST_SPEED = 0.15f;
    static constexpr float MIN_SPEED = 0.04f;
    static constexpr float ACC_TIME = 0.6f;
    static constexpr float ACC_ = 0.04f;

    void OnPress(const engine::PointerEvent& e) override;
    void OnRelease(const engine::PointerEvent& e) override;
    bool IsDown() const { return m_IsDown; }
    float Interval() const { return m_DownTimeSecond; }

    void OnCreated() override;
    void OnDeactivate() override;
    void OnFrame() override;

    template <class F> static void Describe(F&) {}

private:
    void ResetTimers();

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::ScrollView> _parentScroll;
    float m_DownTimeSecond = 0.25f;
    float m_DownTimer = 0;
    float m_AccTimer = 0;
    bool m_IsDown = false;
};

} // namespace game
