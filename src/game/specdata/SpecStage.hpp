/*
 * Declares the stage table, one of those that CheckRequiredTables insists on having rows.
 */
#pragma once
// The farm stages; the first row is the starting stage.
#include <string>
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecStage : public SpecTable<SpecStage, int> {
public:
    static constexpr std::string_view SheetName = "SpecStage";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "690274559";

    // The map is ordered by id and the list by file position, so the starting stage has to be
    // taken from the front of GetList, not of GetDictionary.
    int id = 0;
    std::string farmName;
    int moneyID = 0;
    std::string sceneName;
    bool isUpdate = false;

    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecStage::id)
            .Column("farmName", &SpecStage::farmName)
            .Column("moneyID", &SpecStage::moneyID)
            .Column("sceneName", &SpecStage::sceneName)
            .Column("isUpdate", &SpecStage::isUpdate);
    }
};

} // namespace game
