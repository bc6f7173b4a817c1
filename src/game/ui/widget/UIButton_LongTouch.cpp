/*
 * Turns a held pointer into repeated clicks on the button of the same object. Pressing sets the
 * held flag and restarts the timers, OnFrame counts and clicks, and release or deactivation clears
 * the flag. Pressing also disables the nearest scroll view above the object, so both ways out of a
 * hold enable it again.
 */
#include "game/ui/widget/UIButton_LongTouch.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIButton_LongTouch);

void UIButton_LongTouch::OnCreated() {
    _button = GetObject()->GetComponent<engine::Button>();
    for (engine::Object* o = GetObject()->Parent(); o; o = o->Parent())
        if (auto* scroll = o->GetComponent<engine::ScrollView>()) {
            _parentScroll = scroll;
            break;
        }
}

void UIButton_LongTouch::ResetTimers() {
    m_DownTimer = 0;
    m_AccTimer = 0;
    m_DownTimeSecond = FIRST_SPEED;
}

void UIButton_LongTouch::OnPress(const engine::PointerEvent&) {
    m_IsDown = true;
    ResetTimers();
    if (engine::ScrollView* scroll = _parentScroll.Get()) scroll->SetEnabled(false);
}

void UIButton_LongTouch::OnRelease(const engine::PointerEvent&) {
    m_IsDown = false;
    ResetTimers();
    if (engine::ScrollView* scroll = _parentScroll.Get()) scroll->SetEnabled(true);
}

void UIButton_LongTouch::OnDeactivate() {
    // A hold cut short by switching off lets the list scroll again.
    if (m_IsDown)
        if (engine::ScrollView* scroll = _parentScroll.Get()) scroll->SetEnabled(true);
    m_IsDown = false;
    ResetTimers();
}

void UIButton_LongTouch::OnFrame() {
    engine::Button* button = _button.Get();
    if (!m_IsDown || !button || !button->IsInteractable()) return;
    const float dt = GetWorld().GetTime().unscaledDeltaTime;
    m_DownTimer += dt;
    m_AccTimer += dt;
    // The speed-up comes before the click check, so a shortened interval already counts in this
    // frame. From 0.15 the interval goes to 0.11, 0.07 and then 0.04, where max replaces the
    // computed 0.03.
    if (m_AccTimer >= ACC_TIME) {
        m_AccTimer = 0;
        m_DownTimeSecond = std::max(MIN_SPEED, m_DownTimeSecond - ACC_);
    }
    if (m_DownTimer >= m_DownTimeSecond) {
        button->Click();
        // Starting again from zero drops any excess time, so a long frame gives one click, not
        // several.
        m_DownTimer = 0;
    }
}

} // namespace game
