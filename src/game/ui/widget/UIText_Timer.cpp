/*
 * Writes a remaining time into a text label, either read from the time manager on a clock tick or
 * pushed by an owner. Activation subscribes to the game clock unless the type is CUSTOM; a tick
 * then takes the remaining seconds by type, chooses a format by their size and sets the label. A
 * push turns the type to CUSTOM, and the next tick sees that and drops the subscription.
 */
#include "game/ui/widget/UIText_Timer.hpp"
#include "game/system/SystemManager.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/text/Format.hpp"
#include "game/specdata/Localize.hpp"
#include "game/system/GameClock.hpp"
#include "game/system/UtilCode.hpp"
#include "game/world/stage/clock/TimeManager.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIText_Timer);

// Limits belong to the larger unit: 86400 gives the day format, 86399 and 3600 the hour format,
// 3599 the minute format.
std::string_view UIText_Timer::GetFormat(int64_t seconds, bool useColon) {
    if (seconds >= 86400) return FORMAT_DHMS;
    if (seconds < 3600) return useColon ? FORMAT_MS_Colon : FORMAT_MS;
    return FORMAT_HMS;
}

namespace {
// All four parts go to the format, which picks by index: 90061 s splits into 1, 1, 1, 1 and the
// day format leaves out the seconds.
std::string FormatWith(std::string_view format, int64_t seconds) {
    const auto [d, h, m, s] = UtilCode::ConvertTimeToDHMS(seconds);
    return engine::Format(format, d, h, m, s);
}
} // namespace

std::string UIText_Timer::FormatTime(int64_t seconds) {
    return FormatWith(GetFormat(seconds), seconds);
}

engine::Text* UIText_Timer::Label() const {
    if (!_txtTimer) _txtTimer = GetObject()->GetComponent<engine::Text>();
    return _txtTimer.Get();
}

void UIText_Timer::TickCustom(int64_t time) {
    SetRequireTime(std::max<int64_t>(time, 0));
}

void UIText_Timer::SetRequireTime(int64_t requireTime) {
    if (engine::Text* label = Label()) label->SetText(FormatTime(requireTime));
    _timerType = TIMER_TYPE::CUSTOM;
}

void UIText_Timer::SetText(const std::string& text) {
    if (engine::Text* label = Label()) label->SetText(text);
}

void UIText_Timer::SetColor(const engine::Color& color) {
    if (engine::Text* label = Label()) label->SetColor(color);
}

void UIText_Timer::Subscribe(bool on) {
    if (on)
        _tick = GameClock::Of(GetWorld()).AddOnTickCallback([this] { Tick(); });
    else
        _tick.Disconnect();
}

void UIText_Timer::OnActivate() {
    if (_timerType != TIMER_TYPE::CUSTOM) Subscribe(true);
}

// Once the quit flag is set the tick stays connected here; OnDestroyed disconnects it regardless.
void UIText_Timer::OnDeactivate() {
    if (!_isApplicationQuit) Subscribe(false);
}

void UIText_Timer::Tick() {
    if (_timerType == TIMER_TYPE::CUSTOM) {
        Subscribe(false);
        return;
    }
    SetTimerText();
}

void UIText_Timer::SetTimerText() {
    TimeManager* clock = SystemManager::Get<TimeManager>();
    // Stays 0 without a time manager, so the label then shows zero in the minute format.
    int64_t remain = 0;
    if (clock) {
        switch (_timerType) {
        case TIMER_TYPE::DAILY:
            remain = clock->GetNextDayRemainTime();
            break;
        case TIMER_TYPE::WEEKLY:
            remain = clock->GetNextWeekRemainTime();
            break;
        case TIMER_TYPE::MONTHLY:
            remain = clock->GetNextMonthRemainTime();
            break;
        case TIMER_TYPE::CUSTOM:
            break;
        }
    }
    // The clock's formats are localisation keys; a key without a row is its own text.
    const std::string format = Localize::GetString(GetFormat(remain));
    if (engine::Text* label = Label()) label->SetText(FormatWith(format, remain));
}

} // namespace game
