/*
 * Declares one row of worker grade data and binds its columns by position, so that SpecTable can
 * build the rows, check them and find them by id.
 */
#pragma once
// Worker grades: extra carry amount and a speed factor in percent.
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecEmployee : public SpecTable<SpecEmployee, int> {
public:
    static constexpr std::string_view SheetName = "SpecEmployee";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "1286003464";

    int id = 0;
    int level = 0;
    int strength = 0;
    float speed = 0;

    // Level and strength share a type and a range, so the two columns swapped in the sheet would
    // load without an error.
    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecEmployee::id)
            .Column("level", &SpecEmployee::level, kSmallRange)
            .Column("strength", &SpecEmployee::strength, kSmallRange)
            .Column("speed", &SpecEmployee::speed, kSmallRange);
    }
};

} // namespace game
