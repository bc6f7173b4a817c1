/*
 * Maps each parameter row to typed fields, from which SpecTable checks the sheet's header types
 * before it reads a single cell.
 */
#pragma once
// Base values, display and names of the player, worker and farm parameters.
#include <string>
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecParameter : public SpecTable<SpecParameter, int> {
public:
    static constexpr std::string_view SheetName = "SpecParameter";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "1879252900";

    int id = 0;
    // The table's key is id, not this field: Find takes an id, and two rows naming the same
    // parameter would both load.
    PARAMETER_TYPE parameter{};
    int value = 0;
    bool isRate = false;
    std::string iconKey;
    std::string nameKey;

    // A bool column cannot take a range, so isRate has none; value must lie in 0 to 1000, which
    // rules out negative base values.
    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecParameter::id)
            .Column("parameter", &SpecParameter::parameter)
            .Column("value", &SpecParameter::value, kSmallRange)
            .Column("isRate", &SpecParameter::isRate)
            .Column("iconKey", &SpecParameter::iconKey)
            .Column("nameKey", &SpecParameter::nameKey);
    }
};

} // namespace game
