#pragma once
// The farm stages the player may enter and the current one, and the shop's
// purchase counts.
#include <deque>
#include <string>

#include "game/specdata/SpecShop.hpp"
#include "game/specdata/SpecStage.hpp"
#include "game/system/DictionaryCache.hpp"
#include "game/userdata/UserDataBase.hpp"

namespace game {

class StageData {
public:
    int ID = 0;
    bool IsOpen = false;
    bool IsSelected = false;
    // Not stored: looked up by ID after a read.
    const SpecStage* Spec = nullptr;

    void Initialize(const SpecStage& row);
    void Open() { IsOpen = true; }
    void SetSelected(bool selected) { IsSelected = selected; }
    // Looks the row up again after a read.
    void AfterRead() { Spec = SpecStage::Find(ID); }

    template <class F> static void Fields(F& f) {
        f.Field("ID", &StageData::ID, SaveCheck::TableId<SpecStage>{"stage"})
            .Field("IsOpen", &StageData::IsOpen)
            .Field("IsSelected", &StageData::IsSelected);
    }
};

class UserStage : public UserDataBase {
public:
    std::deque<StageData> Stages;
    int CurrentStageID = 0;

    template <class F> static void Fields(F& f) {
        f.List("Stages", &UserStage::Stages, &StageData::ID, SaveCheck::Places{&SaveCheck::RowIds<SpecStage>})
            .Field("CurrentStageID", &UserStage::CurrentStageID, &UserStage::SoundStageId);
        BaseFields(f);
    }
    // A stage of the stage table: the selected one for 0 or less, otherwise
    // the first stage. A stage the table does not have is noted as unknown.
    static int SoundStageId(const UserStage& part, int id, SaveCheck::Context& context);

    // Adds a closed record per new stage row; the first stage is open and
    // selected; CurrentStageID follows the selected stage when unset.
    void Initialize() override;
    StageData* GetStage(int id);
    StageData* GetCurrentStage() { return GetStage(CurrentStageID); }
    // Makes the stage current (open or not) and saves both copies.
    void SelectStage(int id);
    // Opens a known closed stage; no notification and no save.
    void UnlockStage(int id);

private:
    DictionaryCache<int, StageData*> _cache;
};

class ShopItem {
public:
    // Not stored: looked up by ID after a read.
    const SpecShop* Spec = nullptr;
    int ID = 0;
    int Count = 0;

    void Initialize(const SpecShop& row);
    bool IsSoldOut() const { return Spec && Spec->oneTime && Count > 0; }
    bool IsEnablePurchase() const { return !IsSoldOut(); }
    std::string GetPriceString() const { return std::string(); }
    void OnPurchase() { ++Count; }
    // Looks the row up again after a read.
    void AfterRead() { Spec = SpecShop::Find(ID); }

    template <class F> static void Fields(F& f) {
        f.Field("ID", &ShopItem::ID, SaveCheck::TableId<SpecShop>{})
            .Field("Count", &ShopItem::Count, SaveCheck::AtLeast{0});
    }
};

class UserShop : public UserDataBase {
public:
    std::deque<ShopItem> ShopItems;

    template <class F> static void Fields(F& f) {
        f.List("ShopItems", &UserShop::ShopItems, &ShopItem::ID,
               SaveCheck::Places{&SaveCheck::RowIds<SpecShop>});
        BaseFields(f);
    }

    // Appends a record for every shop row beyond the stored ones (by position).
    void Initialize() override;
    // The first record whose product id equals the text exactly.
    ShopItem* GetShopItem(const std::string& productId);
    // Looks the item up and reads whether it is sold out; changes nothing.
    void TryPurchase(const std::string& productId);

private:
    DictionaryCache<std::string, ShopItem*> _cache;
};

} // namespace game
