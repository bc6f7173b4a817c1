#pragma once
// One field list per saved record, read by the document's reader and its
// writer alike, so a member's name is spelled once:
//
//   template <class F> static void Fields(F& f) {
//       f.Field("Amount", &Currency::Amount, SaveCheck::AtLeast{0})
//           .Field("ID", &Currency::ID);
//   }
//
// `Field` is a stored value (integer, 64-bit integer, real, flag, enumeration
// or text), `List` a JSON array of records with a field list of their own
// (the key member names the record: a second record with the same key is
// left out), `Part` a nested object (one of the container's nine parts).
// The members are written in list order.
//
// A check is called as check(record, value) once the whole record has been
// read, and returns the sound value: the value itself when it is sound, the
// nearest sound value otherwise. The reader uses what it returns and reports
// the repair. A check sees the whole record, so it may depend on the
// record's other fields (a building's level range depends on its id).
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace game::SaveCheck {

// The last second that a saved time may name (31 December 9999 23:59:59
// UTC); a later time is a damaged value, and sums with it cannot overflow.
inline constexpr int64_t kLatestTime = 253402300799;

struct None {
    template <class R, class T> T operator()(const R&, T value) const { return value; }
};

struct AtLeast {
    int64_t min;
    template <class R, class T> T operator()(const R&, T value) const {
        return value < static_cast<T>(min) ? static_cast<T>(min) : value;
    }
};

struct InRange {
    int64_t min;
    int64_t max;
    template <class R, class T> T operator()(const R&, T value) const {
        return std::clamp(value, static_cast<T>(min), static_cast<T>(max));
    }
};

// A time in Unix seconds, from 0 to kLatestTime.
inline constexpr InRange Time{0, kLatestTime};

// A level from 0 to the highest `level` of the table rows that belong to the
// record (`owns(row)`); kept from 0 up when the table is not loaded.
template <class Rows, class Owns> int LevelOfRows(int level, const Rows& rows, Owns owns) {
    if (rows.empty()) return std::max(level, 0);
    int highest = 0;
    for (const auto* row : rows)
        if (owns(*row)) highest = std::max(highest, row->level);
    return std::clamp(level, 0, highest);
}

// An index from `first` to `first` + `count` (a guide index counts from 0
// to the rows' count, where the guide is over; a tree level from -1, nothing
// bought, to the last node);
// kept as it is when the table is not loaded.
inline int IndexOfRows(int index, int first, size_t count) {
    if (count == 0) return index;
    return std::clamp(index, first, first + static_cast<int>(count));
}

} // namespace game::SaveCheck
