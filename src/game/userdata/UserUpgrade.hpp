#pragma once
// Upgrades bought with money, grouped by stage (the group id is the stage id);
// only the current stage's open upgrades add to the parameter sums.
#include <deque>
#include <memory>
#include <vector>

#include "game/specdata/SpecUpgrade.hpp"
#include "game/specdata/SpecUpgradeLevel.hpp"
#include "game/system/DictionaryCache.hpp"
#include "game/userdata/UserDataBase.hpp"

namespace game {

class Upgrade : public SaveBase {
public:
    // ID: the upgrade table row's id.
    bool IsOpen = false;
    int Level = 0;
    // The last level was a free one, got by watching an ad.
    bool IsAdDisable = false;

    // Not stored: re-attached by UpdateSpec.
    const SpecUpgrade* Spec = nullptr;
    const SpecUpgradeLevel* SpecLevel = nullptr;
    const SpecUpgradeLevel* SpecNextLevel = nullptr;
    bool IsMaxLevelFlag = false;

    bool IsMaxLevel() const { return IsMaxLevelFlag; }

    void Initialize(const SpecUpgrade& row);
    void UpdateSpec() override;
    // One level up (opens the upgrade); nothing at the max level.
    void LevelUp();
    // The price of the next level; 0 at the max level.
    int GetCost() const;

    template <class F> static void Fields(F& f) {
        f.Field("ID", &Upgrade::ID, SaveCheck::TableId<SpecUpgrade>{"upgrade"})
            .Field("IsOpen", &Upgrade::IsOpen, &Upgrade::SoundIsOpen)
            .Field("Level", &Upgrade::Level, &Upgrade::SoundLevel)
            .Field("IsAdDisable", &Upgrade::IsAdDisable);
    }
    // An upgrade at a sound level above 0 has been bought.
    static bool SoundIsOpen(const Upgrade& record, bool open) {
        return open || (record.Level > 0 && SoundLevel(record, record.Level) == record.Level);
    }
    // A level from 0 to the upgrade's last level row; one bought is at level 1 at least.
    static int SoundLevel(const Upgrade& record, int level);
};

class UserUpgrade : public ParameterDataBase {
public:
    std::deque<Upgrade> Upgrades;

    template <class F> static void Fields(F& f) {
        f.List("Upgrades", &UserUpgrade::Upgrades, &Upgrade::ID,
               SaveCheck::Places{&SaveCheck::RowIds<SpecUpgrade>});
        BaseFields(f);
    }

    void Initialize() override;
    Upgrade* GetUpgrade(int id);
    // The records whose row has this group id, in record order (built once, kept).
    const std::vector<Upgrade*>& GetUpgradeGroup(int groupId);
    // The open upgrades of the current stage's group, summed by parameter.
    void CalculateParam() override;
    // Buys one level (for money unless free). Refused with nothing changed when
    // the money is short, or when the upgrade is already at its max level.
    bool TryUpgrade(Upgrade& record, bool free);
    // A worker's upgrade shows its build sequence.
    void OnUpgrade(const Upgrade& record);

private:
    DictionaryCache<int, Upgrade*> _cache;
    DictionaryCache<int, std::shared_ptr<std::vector<Upgrade*>>> _groups;
};

class UserTree : public ParameterDataBase {
public:
    // Index of the last bought node in the tree table; -1 when none is bought.
    int TreeLevel = -1;

    template <class F> static void Fields(F& f) {
        f.Field("TreeLevel", &UserTree::TreeLevel, &UserTree::SoundTreeLevel);
        BaseFields(f);
    }
    // From -1 (nothing bought) to the last node of the tree table.
    static int SoundTreeLevel(const UserTree& part, int level);

    void Initialize() override;
    void CalculateParam() override;
    // Buys the next node with stars; false when all are bought or stars are short.
    bool TryPurchase();
};

} // namespace game
