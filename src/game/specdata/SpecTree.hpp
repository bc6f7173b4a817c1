/*
 * Declares the upgrade tree's rows for SpecTable, whose list keeps the purchase order and whose
 * map finds a row by id.
 */
#pragma once
// The star upgrade tree, bought in file order; ids equal positions counted from 0.
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecTree : public SpecTable<SpecTree, int> {
public:
    static constexpr std::string_view SheetName = "SpecTree";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "1790447598";

    int id = 0;
    PARAMETER_TYPE parameterType{};
    int value = 0;
    int cost = 0;

    // The order of these calls must match the sheet's columns. Value and cost are both int, so if
    // swapped only the range, 1000 against 100000000, could reveal it.
    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecTree::id)
            .Column("parameterType", &SpecTree::parameterType)
            .Column("value", &SpecTree::value, kSmallRange)
            .Column("cost", &SpecTree::cost, kMoneyRange);
    }
};

} // namespace game
