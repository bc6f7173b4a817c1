/*
 * Describes a three-column table keyed by index, with one int and one text value in each row.
 */
#pragma once
// A sample sheet (loaded, not read by the game).
#include <string>
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class Sample : public SpecTable<Sample, int> {
public:
    static constexpr std::string_view SheetName = "Sample";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "0";

    int index = 0;
    int intValue = 0;
    std::string strValue;

    // The calls follow the sheet's column order, because cells reach their fields by position and
    // not by header name.
    template <class F> static void Columns(F& f) {
        f.Key("index", &Sample::index)
            .Column("intValue", &Sample::intValue)
            .Column("strValue", &Sample::strValue);
    }
};

} // namespace game
