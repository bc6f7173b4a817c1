#pragma once
// The payloads of the world save slots, each described once by its field
// list, which the save records' reader and writer walk (SaveRecord.hpp), so
// a slot gets the checks and repairs the player data has. Their keys are
// spelled in SlotKey.hpp.
//
//   slot                      payload                          record
//   Player_<stage>            {"TOMATO":3,"CORN":0}            GoodsSaveInfo (carried goods)
//   Counter_<stage>           {"TOMATO":3,"CORN":0}            GoodsSaveInfo (the counter's piles)
//   MoneyStack_<stage>        [5,5,12]                         MoneyStackSaveInfo
//   Factory_<item>_<stage>    {"Placed":7,"LastTime":1767225600}  FactorySaveInfo
//   Stack_<stage>_<item>      20                               StackSaveInfo
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "game/specdata/SpecEnums.hpp"
#include "game/userdata/SaveRecord.hpp"

namespace game {

// The most goods of one kind a save slot may bring back (carried goods, a
// counter pile, a factory's placed inputs, an output stack). Play never
// comes near it; a damaged save that claims more would otherwise make goods
// without end while the stage loads.
inline constexpr int kMaxSavedGoodsPerKind = 1000;

// Goods by kind, in the order the kinds first came; a kind the game's data
// has no item row for is left out and noted as unknown.
struct GoodsSaveInfo {
    std::vector<std::pair<ITEM_TYPE, int>> Counts;

    // Sets a kind's count: a kind keeps the place it first came in, with the last count it was given.
    void Set(ITEM_TYPE kind, int count);
    // True when an item row of the data has this kind.
    static bool KnownKind(ITEM_TYPE kind);

    template <class F> static void Fields(F& f) {
        f.Counts(&GoodsSaveInfo::Counts, &GoodsSaveInfo::KnownKind,
                 SaveCheck::InRange{0, kMaxSavedGoodsPerKind});
    }
};

// The money elements' amounts in stack order; an amount of 0 or less is left out.
struct MoneyStackSaveInfo {
    std::vector<int> Amounts;

    template <class F> static void Fields(F& f) {
        f.Values(&MoneyStackSaveInfo::Amounts, SaveCheck::Within{1, std::numeric_limits<int32_t>::max()});
    }
};

// A factory's placed inputs and the game clock in Unix seconds when it was
// saved, from which the factory catches up on the cycles it missed.
struct FactorySaveInfo {
    int Placed = 0;
    int64_t LastTime = 0;

    // A time of the clock's range; one that cannot be (none, or past the
    // range) while inputs are placed is the clock now, so nothing is made
    // for time that cannot be told.
    static int64_t SoundTime(const FactorySaveInfo& info, int64_t time);

    template <class F> static void Fields(F& f) {
        f.Field("Placed", &FactorySaveInfo::Placed, SaveCheck::InRange{0, kMaxSavedGoodsPerKind})
            .Field("LastTime", &FactorySaveInfo::LastTime, &FactorySaveInfo::SoundTime);
    }
};

// The number of goods on an output stack.
struct StackSaveInfo {
    int Count = 0;

    template <class F> static void Fields(F& f) {
        f.Value(&StackSaveInfo::Count, SaveCheck::InRange{0, kMaxSavedGoodsPerKind});
    }
};

} // namespace game
