#pragma once
// The two buff slots of the HUD: slot 0 the POWER_UP buff, slot 1 the
// MOVE_SPEED buff. A slot shows while its buff is permanent or has time left;
// every second of the game clock its timer shows the time left ("∞" for a
// permanent buff). A slot whose buff ran out keeps its last text until the
// next BUFF event sets the slots up again.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Image.hpp"
#include "game/system/EventListenerBehaviour.hpp"
#include "game/ui/widget/UIText_Timer.hpp"
#include "game/userdata/UserBuff.hpp"

namespace game {

class UIMain_Buff_Slot : public engine::Component {
public:
    static constexpr const char* INFINITE_TEXT = "∞";

    // Shows the buff of this kind: its icon, shown exactly while it is in force.
    void Initialize(BUFF_TYPE buffType);
    // Writes the time left ("∞" when permanent); at 0 the last text stays.
    void Refresh();
    BUFF_TYPE BuffType() const { return _buffType; }
    UIText_Timer* Timer() const { return _uiTextTimer.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_imgIcon", &UIMain_Buff_Slot::_imgIcon)
            .Field("_uiTextTimer", &UIMain_Buff_Slot::_uiTextTimer);
    }

private:
    Buff* Record() const;

    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<UIText_Timer> _uiTextTimer;
    BUFF_TYPE _buffType = BUFF_TYPE::POWER_UP;
    bool _hasBuff = false;
};

class UIMain_Buff : public EventListenerBehaviour {
public:
    std::vector<engine::Ref<UIMain_Buff_Slot>> Slots;

    void InitializeSlots();
    void RefreshBuff();

    void OnStart() override;
    void OnDestroyed() override;
    void OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) override;

    template <class F> static void Describe(F& f) {
        EventListenerBehaviour::Describe(f);
        f.Field("Slots", &UIMain_Buff::Slots);
    }

private:
    bool _extraLogged = false;
    engine::Connection _tick;
};

} // namespace game
