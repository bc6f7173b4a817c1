/*
 * Describes one quest row for SpecTable, which fills the fields from the sheet's columns by
 * position and keeps the rows in file order as well as by id.
 */
#pragma once
// The guide quest line, taken in file order; ids equal positions counted from 0.
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecGuide : public SpecTable<SpecGuide, int> {
public:
    static constexpr std::string_view SheetName = "SpecGuide";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "1228989119";

    // Loading refuses a repeated id but does not compare ids with positions, so a row inserted in
    // the middle means renumbering those after it.
    int id = 0;
    int groupID = 0;
    QUEST_TYPE quest_type{};
    int flag = 0;
    int progress = 0;
    int reward = 0;
    int reward_amount = 0;

    // Only progress has a range here: a cell of 100000001 is refused.
    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecGuide::id)
            .Column("groupID", &SpecGuide::groupID)
            .Column("quest_type", &SpecGuide::quest_type)
            .Column("flag", &SpecGuide::flag)
            .Column("progress", &SpecGuide::progress, kMoneyRange)
            .Column("reward", &SpecGuide::reward)
            .Column("reward_amount", &SpecGuide::reward_amount);
    }
};

} // namespace game
