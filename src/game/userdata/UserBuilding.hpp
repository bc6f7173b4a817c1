#pragma once
// Every building's saved state (open flag, level, money paid towards the next
// step) and the build operation that opens a building or raises its level.
#include <deque>
#include <string>
#include <utility>

#include "game/specdata/SpecBuilding.hpp"
#include "game/specdata/SpecBuildingLevel.hpp"
#include "game/system/DictionaryCache.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataBase.hpp"

namespace game {

// Which icon a building shows: an item kind's icon (from the item catalogue)
// or a sprite by name (from the asset handler); the caller resolves it.
struct BuildingIcon {
    enum class Source { Item, Sprite };
    Source source = Source::Sprite;
    int itemId = 0;         // Item: the item row id
    std::string spriteName; // Sprite: the sprite's name
    bool operator==(const BuildingIcon&) const = default;
};

class BuildingData : public SaveBase {
public:
    // ID: the building table row's id.
    bool IsOpen = false;
    int Level = 0;
    int PlacedAmount = 0;

    // Not stored: re-attached by UpdateSpec.
    const SpecBuilding* Spec = nullptr;
    const SpecBuildingLevel* SpecLevel = nullptr;
    const SpecBuildingLevel* SpecNextLevel = nullptr;
    bool IsLastLevel = false;

    bool IsMaxLevel() const { return IsLastLevel && IsOpen; }

    void Initialize(const SpecBuilding& row);
    void UpdateSpec() override;
    // Opens the building, or raises its level when open; the paid amount returns to 0.
    void OnBuild();
    // The price of the next step: (MONEY, cost), or (0, 0) at the last level.
    std::pair<CURRENCY_TYPE, int> GetCost() const;
    // The unlock condition of the next step, or (None, 0) at the last level.
    std::pair<CONDITION_TYPE, int> GetCondition() const;
    BuildingIcon GetBuildingIcon() const;

    template <class F> static void Fields(F& f) {
        f.Field("IsOpen", &BuildingData::IsOpen, &BuildingData::SoundIsOpen)
            .Field("Level", &BuildingData::Level, &BuildingData::SoundLevel)
            .Field("PlacedAmount", &BuildingData::PlacedAmount, SaveCheck::AtLeast{0})
            .Field("ID", &BuildingData::ID, SaveCheck::TableId<SpecBuilding>{"building"});
    }
    // A building at a sound level above 0 has been built.
    static bool SoundIsOpen(const BuildingData& record, bool open, SaveCheck::Context& context) {
        return open || (record.Level > 0 && SoundLevel(record, record.Level, context) == record.Level);
    }
    // A level from 0 to the building's last level row (its id, when it is
    // lost, the one the record's place gives).
    static int SoundLevel(const BuildingData& record, int level, SaveCheck::Context& context);

private:
    // The level row that prices the next step: the next row when open, else the current one.
    const SpecBuildingLevel* StepRow() const { return IsOpen ? SpecNextLevel : SpecLevel; }
};

class UserBuilding : public UserDataBase {
public:
    std::deque<BuildingData> Buildings;

    template <class F> static void Fields(F& f) {
        f.List("Buildings", &UserBuilding::Buildings, &BuildingData::ID,
               SaveCheck::Places{&SaveCheck::RowIds<SpecBuilding>});
        BaseFields(f);
    }

    // Appends a closed record for each building row without one, in row order.
    void Initialize() override;
    BuildingData* GetBuildingData(int id);
    // Opens or raises the building, reports BUILD guide progress and awards
    // its experience. Refused (false, nothing changed) for a negative or
    // unknown id and at the last level. Takes no payment.
    bool TryBuild(int id);

private:
    DictionaryCache<int, BuildingData*> _cache;
};

} // namespace game
