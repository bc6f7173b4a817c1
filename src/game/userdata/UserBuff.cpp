/*
 * Starts, extends and ends saved buffs by comparing finish times in Unix seconds with the game
 * clock. Lookups go through a cache of pointers into the Buffs deque, which gains a record when a
 * kind is first asked for. A start, a switch to permanent or an end found by the tick emits the
 * local signal first and then notifies BUFF.
 */
#include "game/userdata/UserBuff.hpp"

#include <algorithm>
#include <limits>

#include "game/system/GameClock.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/IAds.hpp"

namespace game {

BUFF_TYPE Buff::SoundType(const Buff&, BUFF_TYPE type, SaveCheck::Context& context) {
    const int raw = static_cast<int>(type);
    // Being in range is not enough: a lost kind goes on to the place key even when its number is 0
    // to 2. Without a key, 7 becomes 2 and -1 becomes 0.
    if (!context.lost && raw >= 0 && raw <= 2) return type;
    if (context.placeKey) return static_cast<BUFF_TYPE>(*context.placeKey);
    return static_cast<BUFF_TYPE>(std::clamp(raw, 0, 2));
}

namespace {
int64_t Now() {
    return GameClock::UnixTimeNow();
}
} // namespace

bool Buff::IsFinish() {
    IsActive = IsInfinite() || Now() < FinishTime;
    return !IsActive;
}

int64_t Buff::GetRemainTime() const {
    return FinishTime - Now();
}

// With the clock at 1000, 60 seconds give 1060 for a finished buff but 1090 for one due to end at
// 1030.
void Buff::Active(int64_t duration) {
    // Held to the 64-bit range: a long extension of a late finish time
    // stays a finish time far in the future.
    const int64_t from = IsFinish() ? Now() : FinishTime;
    int64_t finish = 0;
    if (__builtin_add_overflow(from, duration, &finish))
        finish = duration > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    FinishTime = finish;
    IsActive = IsInfinite() || Now() < FinishTime;
}

UserBuff::UserBuff() = default;

void UserBuff::Initialize() {
    _cache.Clear();
    _tick = GameClock::Current().AddOnTickCallback([this] { TickBuff(); });
}

void UserBuff::Retire() {
    _tick.Disconnect();
    _buffEvents.DisconnectAll();
}

Buff& UserBuff::GetBuff(BUFF_TYPE type) {
    Buff* found = _cache.TryGetValue(type, [&]() -> Buff* {
        for (Buff& b : Buffs)
            if (b.BuffType == type) return &b;
        return nullptr;
    });
    if (found) return *found;
    Buff record;
    record.BuffType = type;
    // Appending to a deque keeps references to its elements valid, so cached pointers and records
    // held by callers survive this.
    Buffs.push_back(record);
    return *_cache.TryGetValue(type, [&] { return &Buffs.back(); });
}

void UserBuff::ActiveBuff(BUFF_TYPE type, int64_t duration) {
    GetBuff(type).Active(duration);
    _buffEvents.Emit();
    SystemManager::Notify(EVENT_TYPE::BUFF);
}

void UserBuff::SetInfiniteBuff(BUFF_TYPE type) {
    Buff& buff = GetBuff(type);
    buff.Active(999);
    // From here the finish time no longer counts, so the 999 seconds set above cannot end the
    // buff.
    buff.Infinite = 1;
    buff.IsActive = true;
    _buffEvents.Emit();
    if (type == BUFF_TYPE::AD_REMOVE) Upward<IAds>().DestroyBanner();
    SystemManager::Notify(EVENT_TYPE::BUFF);
}

void UserBuff::TickBuff() {
    // By index: a listener may look up a new kind, which appends a record.
    for (size_t i = 0; i < Buffs.size(); ++i) {
        Buff& buff = Buffs[i];
        // Read before IsFinish, which overwrites the flag; without the old value an ended buff
        // would be reported again on every tick.
        const bool wasActive = buff.IsActive;
        if (buff.IsFinish() && wasActive) {
            _buffEvents.Emit();
            SystemManager::Notify(EVENT_TYPE::BUFF);
        }
    }
}

} // namespace game
