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
// The whole vocabulary, and the reader's rules, are in SaveRecord.hpp.
//
// A check is called as check(record, value) once the whole record has been
// read, and returns the sound value: the value itself when it is sound, the
// nearest sound value otherwise. The reader uses what it returns and reports
// the repair. A check sees the whole record, so it may depend on the
// record's other fields (a building's level range depends on its id). A
// check taking a third argument, check(record, value, context), also learns
// the key a new game's record at the record's place has, and may note ids
// the game's data does not have in the report.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

struct ReadReport {
    // One per repaired value, record or list: "Level.Level: -3 is out of range; 0 is used".
    std::vector<std::string> repairs;
    // One per part that starts from its default: "Currency (5 is not an object)".
    std::vector<std::string> resetParts;
    // Ids the game's data does not have, kept as they are: "stage 20000", "item CAKE".
    std::vector<std::string> unknown;
    bool Clean() const { return repairs.empty() && resetParts.empty(); }
    void Unknown(std::string entry) {
        if (std::find(unknown.begin(), unknown.end(), entry) == unknown.end())
            unknown.push_back(std::move(entry));
    }
};

namespace SaveCheck {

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
// record (`owns(row)`); kept from 0 up when the table is not loaded, or has
// no row of the record (an id the data does not have keeps what it had).
template <class Rows, class Owns> int LevelOfRows(int level, const Rows& rows, Owns owns) {
    int highest = -1;
    for (const auto* row : rows)
        if (owns(*row)) highest = std::max(highest, row->level);
    if (highest < 0) return std::max(level, 0);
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

// What a check may know beyond the record: the report (for ids the data does
// not have) and, for a record of a list, the key a new game's record at its
// place has when no other record of the list holds that key.
struct Context {
    ReadReport& report;
    std::optional<int64_t> placeKey;
    // The value checked was not stored (missing, null or of another type).
    bool lost = false;
};

// The keys a new game's records of a list have, in order; or, when not
// `byPlace`, the keys its records may have, of which a record whose key is
// lost takes the only one that no other record holds.
struct Places {
    std::vector<int> (*keys)();
    bool byPlace = true;
};

// The ids of a table's rows in row order.
template <class Spec> std::vector<int> RowIds() {
    std::vector<int> ids;
    for (const auto* row : Spec::GetList())
        ids.push_back(row->id);
    return ids;
}

// The id of a table row. An id the table does not have (while it is loaded)
// is kept and, when `kind` is given, noted as "<kind> <id>"; one of 0 or
// less, which no record of the game has, becomes the id a new game's record
// at its place has, when no other record of the list holds it.
template <class Spec> struct TableId {
    const char* kind = nullptr;
    template <class R> int operator()(const R&, int id, Context& context) const {
        if (id <= 0) return context.placeKey ? static_cast<int>(*context.placeKey) : id;
        if (kind && !Spec::GetList().empty() && !Spec::Find(id))
            context.report.Unknown(std::string(kind) + " " + std::to_string(id));
        return id;
    }
};

// A value of a Values list from `min` to `max`; any other is left out.
struct Within {
    int64_t min;
    int64_t max;
    template <class R, class T> std::optional<T> operator()(const R&, T value) const {
        if (value < static_cast<T>(min) || value > static_cast<T>(max)) return std::nullopt;
        return value;
    }
};

} // namespace SaveCheck

} // namespace game
