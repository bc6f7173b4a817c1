/*
 * Declares the config table, keyed by a text id. The base's map compares transparently, so Find
 * accepts a string_view without building a string.
 */
#pragma once
// Game constants by name, values as text.
#include <string>
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecConfig : public SpecTable<SpecConfig, std::string> {
public:
    static constexpr std::string_view SheetName = "SpecConfig";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "211298986";

    std::string id;
    std::string value;

    // Sheet columns fill these by position, so the order must match the sheet.
    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecConfig::id).Column("value", &SpecConfig::value);
    }
};

} // namespace game
