/*
 * Keeps one count per goods kind by searching the list before adding, and replaces a factory time
 * that cannot be right.
 */
#include "game/world/stage/save/SlotRecords.hpp"

#include "game/system/GameClock.hpp"
#include "game/userdata/RecoveredFile.hpp"

namespace game {

void GoodsSaveInfo::Set(ITEM_TYPE kind, int count) {
    for (auto& entry : Counts)
        if (entry.first == kind) {
            entry.second = count;
            return;
        }
    Counts.emplace_back(kind, count);
}

bool GoodsSaveInfo::KnownKind(ITEM_TYPE kind) {
    return RecoveredFile::DataHasItem(kind);
}

int64_t FactorySaveInfo::SoundTime(const FactorySaveInfo& info, int64_t time) {
    // With Placed 7, a time of 0 becomes the clock now; with Placed 0 it stays 0.
    if (time >= 0 && time <= SaveCheck::kLatestTime && (time > 0 || info.Placed == 0)) return time;
    return info.Placed > 0 ? GameClock::UnixTimeNow() : 0;
}

} // namespace game
