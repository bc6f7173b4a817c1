#pragma once
// A countdown label. A DAILY, WEEKLY or MONTHLY timer counts down, once a
// second of the game clock, to the next day, week or first of the month; a
// timer whose owner pushes seconds (TickCustom) becomes CUSTOM and shows what
// it is told. Formats by the seconds t: "1d 01:01" from a day up, "1h 02:05"
// from an hour up, else "01 : 05".
//
//   timer->TickCustom(buff.GetRemainTime());
//   timer->SetText("∞");
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/text/EnumNames.hpp"
#include "engine/ui/Text.hpp"

namespace game {

enum class TIMER_TYPE : int { DAILY = 0, WEEKLY = 1, MONTHLY = 2, CUSTOM = 3 };
ENGINE_ENUM_NAMES(TIMER_TYPE, DAILY, WEEKLY, MONTHLY, CUSTOM)

enum class TIMER_FORMAT : int { DHMS = 0, HMS = 1, MS = 2, CUSTOM = 3 };
ENGINE_ENUM_NAMES(TIMER_FORMAT, DHMS, HMS, MS, CUSTOM)

class UIText_Timer : public engine::Component {
public:
    static constexpr std::string_view FORMAT_DHMS = "{0:D1}d {1:D2}:{2:D2}";
    static constexpr std::string_view FORMAT_HMS = "{1:D1}h {2:D2}:{3:D2}";
    static constexpr std::string_view FORMAT_MS = "{2:D2} : {3:D2}";
    static constexpr std::string_view FORMAT_MS_Colon = "{2:D2} : {3:D2}";

    // The format for t seconds.
    static std::string_view GetFormat(int64_t seconds, bool useColon = false);
    // t seconds in its format (the format used as it stands).
    static std::string FormatTime(int64_t seconds);

    // Shows that many seconds (negative counts as 0) and becomes CUSTOM.
    void TickCustom(int64_t time);
    // The same without the clamp at 0.
    void SetRequireTime(int64_t requireTime);
    void SetText(const std::string& text);
    void SetColor(const engine::Color& color);

    TIMER_TYPE TimerType() const { return _timerType; }
    engine::Text* Label() const;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override { Subscribe(false); }
    void OnApplicationQuit() override { _isApplicationQuit = true; }

    template <class F> static void Describe(F& f) {
        f.Field("_txtTimer", &UIText_Timer::_txtTimer)
            .Field("_timerType", &UIText_Timer::_timerType)
            .Field("_customFormat", &UIText_Timer::_customFormat);
    }

private:
    void Tick();
    void SetTimerText();
    void Subscribe(bool on);

    mutable engine::Ref<engine::Text> _txtTimer;
    TIMER_TYPE _timerType = TIMER_TYPE::CUSTOM;
    std::string _customFormat;
    bool _isApplicationQuit = false;
    // The game clock's one-second tick while subscribed.
    engine::Connection _tick;
};

} // namespace game
