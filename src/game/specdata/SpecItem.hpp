#pragma once
// Goods: type, name key, icon key, unit price and whether customers wait for it to be unlocked.
#include <string>
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecItem : public SpecTable<SpecItem, int> {
public:
    static constexpr std::string_view SheetName = "SpecItem";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "920690659";

    int id = 0;
    ITEM_TYPE itemType{};
    std::string nameKey;
    std::string iconKey;
    int price = 0;
    bool requireUnlock = false;

    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecItem::id)
            .Column("itemType", &SpecItem::itemType)
            .Column("nameKey", &SpecItem::nameKey)
            .Column("iconKey", &SpecItem::iconKey)
            .Column("price", &SpecItem::price, kValueRange)
            .Column("requireUnlock", &SpecItem::requireUnlock);
    }
};

} // namespace game
