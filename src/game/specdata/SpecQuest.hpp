/*
 * Declares the quest table, with the same fields as SpecGuide except for groupID. Columns bind by
 * position, so a sheet laid out for one does not fit the other.
 */
#pragma once
// Quest rows (loaded, not read by the game).
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecQuest : public SpecTable<SpecQuest, int> {
public:
    static constexpr std::string_view SheetName = "SpecQuest";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "991773747";

    // Must be unique in the sheet: a repeated id makes the load throw SpecDataError.
    int id = 0;
    QUEST_TYPE quest_type{};
    int flag = 0;
    int progress = 0;
    int reward = 0;
    int reward_amount = 0;

    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecQuest::id)
            .Column("quest_type", &SpecQuest::quest_type)
            .Column("flag", &SpecQuest::flag)
            .Column("progress", &SpecQuest::progress)
            .Column("reward", &SpecQuest::reward)
            .Column("reward_amount", &SpecQuest::reward_amount);
    }
};

} // namespace game
