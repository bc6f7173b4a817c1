/*
 * Binds a sheet's columns to plain integer members and one enum, so that code reads typed rows
 * from the table's list. Columns pairs column names with members, using id as the key; a row for a
 * given building and level is therefore found by scanning.
 */
#pragma once
// One row per building and level (level 0 is the newly opened building). What value1..value5
// mean depends on the building's type.
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecBuildingLevel : public SpecTable<SpecBuildingLevel, int> {
public:
    static constexpr std::string_view SheetName = "SpecBuildingLevel";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "1702422441";

    int id = 0;
    int buildingID = 0;
    int level = 0;
    // Decides how condition is read: for Building it is the id of a building in the same stage,
    // for Guide a zero-based position in SpecGuide, and for None it is not checked.
    CONDITION_TYPE conditionType{};
    int condition = 0;
    int cost = 0;
    int exp = 0;
    // For a Farm or Factory this is the id of the item made, for an Employee building an upgrade
    // id, for a Truck the time between trucks.
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
    int value4 = 0;
    int value5 = 0;

    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecBuildingLevel::id)
            .Column("buildingID", &SpecBuildingLevel::buildingID)
            .Column("level", &SpecBuildingLevel::level, kSmallRange)
            .Column("conditionType", &SpecBuildingLevel::conditionType)
            .Column("condition", &SpecBuildingLevel::condition, kValueRange)
            .Column("cost", &SpecBuildingLevel::cost, kMoneyRange)
            .Column("exp", &SpecBuildingLevel::exp, kMoneyRange)
            .Column("value1", &SpecBuildingLevel::value1, kValueRange)
            .Column("value2", &SpecBuildingLevel::value2, kValueRange)
            .Column("value3", &SpecBuildingLevel::value3, kValueRange)
            .Column("value4", &SpecBuildingLevel::value4, kValueRange)
            .Column("value5", &SpecBuildingLevel::value5, kValueRange);
    }
};

} // namespace game
