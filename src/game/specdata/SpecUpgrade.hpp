/*
 * Declares one upgrade per row, with its group and the parameter it names but no amount or price;
 * SpecUpgradeLevel carries value and cost. Columns hands the visitor the int key first, then the
 * other columns by name.
 */
#pragma once
// Upgrades bought with money at upgrade pads.
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecUpgrade : public SpecTable<SpecUpgrade, int> {
public:
    static constexpr std::string_view SheetName = "SpecUpgrade";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "631419410";

    int id = 0;
    int groupID = 0;
    PARAMETER_TYPE parameterType{};

    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecUpgrade::id)
            .Column("groupID", &SpecUpgrade::groupID)
            .Column("parameterType", &SpecUpgrade::parameterType);
    }
};

} // namespace game
