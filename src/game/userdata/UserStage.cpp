/*
 * Brings the stage and shop records up to their tables after a load and answers lookups on them.
 * The lookups cache pointers into the deques, whose elements stay in place when records are
 * appended at the end. Selecting a stage also asks for a save, while unlocking one does not.
 */
#include "game/userdata/UserStage.hpp"

#include "game/userdata/UserDataManager.hpp"

namespace game {

void StageData::Initialize(const SpecStage& row) {
    Spec = &row;
    ID = row.id;
}

int UserStage::SoundStageId(const UserStage& part, int id, SaveCheck::Context& context) {
    const auto& rows = SpecStage::GetList();
    // An empty table can judge no id, so the saved one is kept instead of being replaced.
    if (rows.empty() || SpecStage::Find(id)) return id;
    if (id > 0) context.report.Unknown("stage " + std::to_string(id));
    if (id <= 0)
        for (const StageData& s : part.Stages)
            if (s.IsSelected && SpecStage::Find(s.ID)) return s.ID;
    return rows.front()->id;
}

void UserStage::Initialize() {
    _cache.Clear();
    const auto& rows = SpecStage::GetList();
    AppendMissingRecords(Stages, rows);
    if (!rows.empty()) {
        StageData* first = GetStage(rows.front()->id);
        // Holds only until the first stage has been opened, so a later start keeps the selection
        // the player made.
        if (first && !first->IsOpen) {
            first->Open();
            SelectStage(first->ID);
        }
    }
    if (CurrentStageID <= 0) {
        for (const StageData& s : Stages)
            if (s.IsSelected) {
                CurrentStageID = s.ID;
                break;
            }
    }
}

StageData* UserStage::GetStage(int id) {
    return _cache.TryGetValue(id, [&]() -> StageData* {
        for (StageData& s : Stages)
            if (s.ID == id) return &s;
        return nullptr;
    });
}

void UserStage::SelectStage(int id) {
    for (StageData& s : Stages)
        s.SetSelected(s.ID == id);
    CurrentStageID = id;
    // Does nothing while the boot's load has not completed.
    if (UserDataManager* manager = UserDataManager::InstanceIfAny()) manager->SaveCloud();
}

void UserStage::UnlockStage(int id) {
    if (StageData* s = GetStage(id); s && !s->IsOpen) s->Open();
}

void ShopItem::Initialize(const SpecShop& row) {
    Spec = &row;
    ID = row.id;
}

void UserShop::Initialize() {
    _cache.Clear();
    const auto& rows = SpecShop::GetList();
    // With 5 stored records and 7 rows, the rows at positions 5 and 6 are added and the stored
    // counts stay untouched.
    for (size_t i = ShopItems.size(); i < rows.size(); ++i) {
        ShopItem record;
        record.Initialize(*rows[i]);
        ShopItems.push_back(record);
    }
}

ShopItem* UserShop::GetShopItem(const std::string& productId) {
    return _cache.TryGetValue(productId, [&]() -> ShopItem* {
        // A record without a row has no product id to compare and is passed over.
        for (ShopItem& item : ShopItems)
            if (item.Spec && item.Spec->packageID == productId) return &item;
        return nullptr;
    });
}

void UserShop::TryPurchase(const std::string& productId) {
    if (ShopItem* item = GetShopItem(productId)) (void)item->IsSoldOut();
}

} // namespace game
