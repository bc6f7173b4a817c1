#pragma once
// Bases of the saved player data: SaveBase for the records that re-attach
// their table rows after a read, UserDataBase for the nine saved parts, and
// ParameterDataBase for the two parts that feed the parameter table.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Signal.hpp"
#include "game/userdata/ParameterContainer.hpp"
#include "game/userdata/SaveFields.hpp"

namespace game {

class UserDataContainer;

class SaveBase {
public:
    virtual ~SaveBase() = default;
    int ID = 0;
    // Re-attaches the record's table rows (after a read and after a level change).
    virtual void UpdateSpec() = 0;
};

class UserDataBase {
public:
    // The default date-time, midnight of 1 January of the year 1, as stored.
    static constexpr const char* kDefaultDate = "0001-01-01T00:00:00";

    virtual ~UserDataBase() = default;
    // Stored; nothing in the game sets it.
    std::string LastDate = kDefaultDate;

    // Every part's field list ends with these.
    template <class F> static void BaseFields(F& f) { f.Field("LastDate", &UserDataBase::LastDate); }

    virtual void Initialize() {}
    virtual void LateInitialize() {}
    virtual void OnNextDay() {}
    virtual void OnNextWeek() {}
    virtual void OnNextMonth() {}

protected:
    friend class UserDataContainer;
    // The container that owns the part; set once by the container.
    UserDataContainer* _owner = nullptr;
};

// Appends, in row order, a record made by the record's Initialize(row) for
// every table row whose id no stored record has; stored records keep their
// place and order.
template <class Records, class Rows> void AppendMissingRecords(Records& records, const Rows& rows) {
    for (const auto* row : rows) {
        const bool stored = std::any_of(records.begin(), records.end(),
                                        [row](const auto& record) { return record.ID == row->id; });
        if (stored) continue;
        typename Records::value_type record;
        record.Initialize(*row);
        records.push_back(record);
    }
}

class ParameterDataBase : public UserDataBase {
public:
    // This part's own parameter sums; not stored.
    ParameterContainer ParamContainer;
    // Raised after the own sums change; the container recalculates. Not stored.
    engine::Signal<> OnCalculate;

    void Initialize() override { ParamContainer = ParameterContainer(); }
    // Recomputes the own sums, then invokes OnCalculate.
    virtual void CalculateParam() = 0;
};

} // namespace game
