#pragma once
// Timed and permanent buffs (faster movement, more carrying, no ads): one
// saved record per kind, checked once a second against the game clock.
#include <cstdint>
#include <deque>
#include <functional>

#include "engine/core/Signal.hpp"

#include "engine/text/EnumNames.hpp"
#include "game/system/DictionaryCache.hpp"
#include "game/userdata/UserDataBase.hpp"

namespace game {

enum class BUFF_TYPE : int { AD_REMOVE = 0, MOVE_SPEED = 1, POWER_UP = 2 };
ENGINE_ENUM_NAMES(BUFF_TYPE, AD_REMOVE, MOVE_SPEED, POWER_UP)

class Buff {
public:
    BUFF_TYPE BuffType = BUFF_TYPE::AD_REMOVE;
    // Unix seconds at which a timed buff ends; 0 when never activated.
    int64_t FinishTime = 0;
    // 1 for a permanent buff; once 1 it stays 1.
    int Infinite = 0;
    bool IsActive = false;

    bool IsInfinite() const { return Infinite == 1; }
    // Refreshes IsActive; true when the buff is not in force.
    bool IsFinish();
    // FinishTime minus the clock (negative after the end).
    int64_t GetRemainTime() const;
    // Starts the buff for `duration` seconds, or extends it while it is in force.
    void Active(int64_t duration);

    // Every kind; a record whose kind is lost takes the only one no other record has.
    static std::vector<int> Kinds() { return {0, 1, 2}; }
    // A kind of buff: one lost or out of range is the only kind no other
    // record has, else the nearest kind.
    static BUFF_TYPE SoundType(const Buff&, BUFF_TYPE type, SaveCheck::Context& context);

    template <class F> static void Fields(F& f) {
        f.Field("BuffType", &Buff::BuffType, &Buff::SoundType)
            .Field("FinishTime", &Buff::FinishTime, SaveCheck::Time)
            .Field("Infinite", &Buff::Infinite, SaveCheck::InRange{0, 1})
            .Field("IsActive", &Buff::IsActive);
    }
};

class UserBuff : public UserDataBase {
public:
    UserBuff();
    std::deque<Buff> Buffs;

    template <class F> static void Fields(F& f) {
        f.List("Buffs", &UserBuff::Buffs, &Buff::BuffType, SaveCheck::Places{&Buff::Kinds, false});
        BaseFields(f);
    }

    // Connects the once-a-second check to the game clock (which runs it once).
    void Initialize() override;
    // The record of this kind; made on first lookup.
    Buff& GetBuff(BUFF_TYPE type);
    void ActiveBuff(BUFF_TYPE type, int64_t duration);
    void SetInfiniteBuff(BUFF_TYPE type);
    // Tells the listeners and notifies BUFF for each buff that has just ended.
    void TickBuff();

    // For a game that has been left (a restart): the once-a-second check
    // stops and the listeners are dropped, so nothing of it reaches the game
    // that replaced it.
    void Retire();

    // A listener called when a buff starts or ends, until the returned
    // connection ends (its holder keeps one, so it is never called twice).
    [[nodiscard]] engine::Connection AddBuffEvent(std::function<void()> callback) {
        return _buffEvents.Connect(std::move(callback));
    }

private:
    DictionaryCache<BUFF_TYPE, Buff*> _cache;
    engine::Signal<> _buffEvents;
    // The clock's once-a-second check; it ends with this part.
    engine::Connection _tick;
};

} // namespace game
