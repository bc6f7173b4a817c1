/*
 * Keeps the HUD's buff slots in step with the player's buffs through two paths. A BUFF event runs
 * InitializeSlots, which decides the icon and whether each slot is visible; the game clock's tick
 * runs RefreshBuff, which only rewrites the timer texts. Slots read the buff record afresh each
 * time and keep just its kind.
 */
#include "game/ui/hud/UIMain_Buff.hpp"
#include "game/system/SystemManager.hpp"

#include <array>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "game/system/GameClock.hpp"
#include "game/ui/widget/UIWidgetHelper.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIMain_Buff_Slot);
ENGINE_REGISTER_COMPONENT(UIMain_Buff);

namespace {
// The kind each slot shows, in slot order.
constexpr std::array<BUFF_TYPE, 2> SLOT_BUFFS{BUFF_TYPE::POWER_UP, BUFF_TYPE::MOVE_SPEED};
} // namespace

// Null until Initialize has given the slot a kind, so the default POWER_UP in _buffType is not
// taken for a real choice.
Buff* UIMain_Buff_Slot::Record() const {
    UserBuff* buffs = _hasBuff ? UserDataManager::Buff() : nullptr;
    return buffs ? &buffs->GetBuff(_buffType) : nullptr;
}

void UIMain_Buff_Slot::Initialize(BUFF_TYPE buffType) {
    _buffType = buffType;
    _hasBuff = true;
    if (engine::Image* icon = _imgIcon.Get()) icon->SetSprite(UIWidgetHelper::BuffIcon(buffType));
    const Buff* buff = Record();
    GetObject()->SetActive(buff && (buff->IsInfinite() || buff->GetRemainTime() > 0));
}

// Leaves visibility alone: a buff that reaches 0 between events keeps its slot up until Initialize
// runs again.
void UIMain_Buff_Slot::Refresh() {
    const Buff* buff = Record();
    UIText_Timer* timer = _uiTextTimer.Get();
    if (!buff || !timer) return;
    if (buff->IsInfinite())
        timer->SetText(INFINITE_TEXT);
    else if (const int64_t remain = buff->GetRemainTime(); remain > 0)
        timer->TickCustom(remain);
}

void UIMain_Buff::OnStart() {
    InitializeSlots();
    _tick = GameClock::Of(GetWorld()).AddOnTickCallback([this] { RefreshBuff(); });
}

void UIMain_Buff::OnDestroyed() {
    _tick.Disconnect();
    EventListenerBehaviour::OnDestroyed();
}

// Runs again on each BUFF event, so it must stay repeatable; _extraLogged keeps the warning to one
// per panel. With three slots, 0 and 1 get their buffs and 2 is hidden.
void UIMain_Buff::InitializeSlots() {
    for (size_t i = 0; i < Slots.size(); ++i) {
        UIMain_Buff_Slot* slot = Slots[i].Get();
        if (!slot) continue;
        if (i < SLOT_BUFFS.size()) {
            slot->Initialize(SLOT_BUFFS[i]);
            continue;
        }
        // A slot beyond the buffs shown has nothing to show.
        slot->GetObject()->SetActive(false);
        if (!_extraLogged) {
            engine::Log::Warning("UIMain_Buff: the panel has more slots than buffs to show");
            _extraLogged = true;
        }
    }
    // Fills the timers now, so a slot that has just appeared does not wait for the next tick with
    // an old text.
    RefreshBuff();
}

void UIMain_Buff::RefreshBuff() {
    for (const auto& ref : Slots)
        if (UIMain_Buff_Slot* slot = ref.Get()) slot->Refresh();
}

void UIMain_Buff::OnEventNotify(EVENT_TYPE eventType, const EventMessage&) {
    if (eventType == EVENT_TYPE::BUFF) InitializeSlots();
}

} // namespace game
