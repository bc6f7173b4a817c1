/*
 * Describes a table keyed by id, whose rows hold a building's name key, stage and type.
 */
#pragma once
// One row per building that a stage can place.
#include <string>
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecBuilding : public SpecTable<SpecBuilding, int> {
public:
    static constexpr std::string_view SheetName = "SpecBuilding";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "880186435";

    int id = 0;
    std::string nameKey;
    int stage = 0;
    // The braces give the enumeration the value 0 until a cell is read.
    BUILDING_TYPE buildingType{};

    // The order must match the sheet's columns, since cells are assigned by position.
    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecBuilding::id)
            .Column("nameKey", &SpecBuilding::nameKey)
            .Column("stage", &SpecBuilding::stage)
            .Column("buildingType", &SpecBuilding::buildingType);
    }
};

} // namespace game
