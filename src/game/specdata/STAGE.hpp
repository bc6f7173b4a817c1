/*
 * Describes a table with a single int column, id, which is also its key, read from the sheet
 * "STAGE" of the resource "SpecData".
 */
#pragma once
// Stage ids (loaded, not read by the game).
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class STAGE : public SpecTable<STAGE, int> {
public:
    static constexpr std::string_view SheetName = "STAGE";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "744885338";

    int id = 0;

    template <class F> static void Columns(F& f) { f.Key("id", &STAGE::id); }
};

} // namespace game
