#pragma once
// Bases of the saved player data: SaveBase for the records that re-attach
// their table rows after a read, UserDataBase for the nine saved parts, and
// ParameterDataBase for the two parts that feed the parameter table.
#include <cstdint>
#include <functional>
#include <string>

#include "game/userdata/ParameterContainer.hpp"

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

class ParameterDataBase : public UserDataBase {
public:
    // This part's own parameter sums; not stored.
    ParameterContainer ParamContainer;
    // The container's recalculation; not stored.
    std::function<void()> OnCalculate;

    void Initialize() override { ParamContainer = ParameterContainer(); }
    // Recomputes the own sums, then invokes OnCalculate.
    virtual void CalculateParam() = 0;
};

} // namespace game
