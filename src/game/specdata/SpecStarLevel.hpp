/*
 * Gives SpecTable the fields and limits of a level row; code that wants a level indexes GetList(),
 * where counting starts at 0.
 */
#pragma once
// Player levels: the row at position L belongs to level L.
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecStarLevel : public SpecTable<SpecStarLevel, int> {
public:
    static constexpr std::string_view SheetName = "SpecStarLevel";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "1530843468";

    // This is the key for Find; the row's level comes from its place in the file, so reordering
    // rows changes levels even when ids stay.
    int id = 0;
    int cost = 0;
    int star = 0;
    int money = 0;

    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecStarLevel::id)
            .Column("cost", &SpecStarLevel::cost, kMoneyRange)
            .Column("star", &SpecStarLevel::star, kMoneyRange)
            .Column("money", &SpecStarLevel::money, kMoneyRange);
    }
};

} // namespace game
