/*
 * Declares the shop table, where each row pairs a way of paying with a reward and its amount.
 */
#pragma once
// Shop offers; product ids are lower case.
#include <string>
#include <string_view>

#include "game/specdata/SpecTable.hpp"

namespace game {

class SpecShop : public SpecTable<SpecShop, int> {
public:
    static constexpr std::string_view SheetName = "SpecShop";
    static constexpr std::string_view ResourceName = "SpecData";
    static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
    static constexpr std::string_view sheetID = "401741481";

    int id = 0;
    std::string packageID;
    PURCHASE_TYPE purchaseType{};
    // The spelling must match in Columns. The quoted column name there is only used in the type
    // mismatch message, as the loader does not compare it with the sheet's header.
    float dolloar = 0;
    bool oneTime = false;
    REWARD_TYPE reward{};
    int amount = 0;

    template <class F> static void Columns(F& f) {
        f.Key("id", &SpecShop::id)
            .Column("packageID", &SpecShop::packageID)
            .Column("purchaseType", &SpecShop::purchaseType)
            .Column("dolloar", &SpecShop::dolloar)
            .Column("oneTime", &SpecShop::oneTime)
            .Column("reward", &SpecShop::reward)
            .Column("amount", &SpecShop::amount);
    }
};

} // namespace game
