/*
 * Holds one row per level of an upgrade and hands its column bindings to SpecTable, which loads
 * them together with their range checks.
 */
#pragma once
// Upgrade levels: contribution and price of each level.
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecUpgradeLevel : public SpecTable<SpecUpgradeLevel, int> {
public:
    static constexpr std::string_view SheetName = "SpecUpgradeLevel";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "247239336";

    int id = 0;
    // Repeats across the rows of one upgrade, so it cannot serve as the key; loading does not
    // check that an upgrade with this id exists.
    int upgradeID = 0;
    int level = 0;
    int value = 0;
    int cost = 0;

    // A new field needs a sheet column at the same position, because loading fails when the counts
    // differ.
    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecUpgradeLevel::id)
            .Column("upgradeID", &SpecUpgradeLevel::upgradeID)
            .Column("level", &SpecUpgradeLevel::level, kSmallRange)
            .Column("value", &SpecUpgradeLevel::value, kSmallRange)
            .Column("cost", &SpecUpgradeLevel::cost, kMoneyRange);
    }
};

} // namespace game
