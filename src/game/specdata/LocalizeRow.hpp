#pragma once
// The localisation sheet "Localize" of the resource "SpecLocalize": display
// texts by key. Not to be confused with the localisation service game::Localize.
#include <string>
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game::SpecLocalize {

class Localize : public SpecTable<Localize, std::string> {
public:
    static constexpr std::string_view SheetName = "Localize";
    static constexpr std::string_view ResourceName = "SpecLocalize";
    static constexpr std::string_view spreadSheetID = SPEC_LOCALIZE_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "0";

    std::string id; // compared exactly, case-sensitive
    std::string kr; // loaded, not shown
    std::string en; // the text the game shows

    template <class F> static void Columns(F& f) {
        f.Key("id", &Localize::id).Column("kr", &Localize::kr).Column("en", &Localize::en);
    }
};

} // namespace game::SpecLocalize
