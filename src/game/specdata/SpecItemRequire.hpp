/*
 * Binds the demand sheet to row fields for SpecTable, which keys the rows by id, so finding the
 * row for an item type and level means walking GetList().
 */
#pragma once
// Customer demand per item type and counter level.
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecItemRequire : public SpecTable<SpecItemRequire, int> {
public:
    static constexpr std::string_view SheetName = "SpecItemRequire";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "497158038";

    int id = 0;
    ITEM_TYPE itemType{};
    int level = 0;
    // Each bound must lie in 0 to 1000 on its own; loading does not compare the two, so a row with
    // minimum 8 and maximum 3 is accepted.
    int minRequirement = 0;
    int maxRequirement = 0;
    int weight = 0;

    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecItemRequire::id)
            .Column("itemType", &SpecItemRequire::itemType)
            .Column("level", &SpecItemRequire::level, kSmallRange)
            .Column("minRequirement", &SpecItemRequire::minRequirement, kSmallRange)
            .Column("maxRequirement", &SpecItemRequire::maxRequirement, kSmallRange)
            .Column("weight", &SpecItemRequire::weight, kValueRange);
    }
};

} // namespace game
