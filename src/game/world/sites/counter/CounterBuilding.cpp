/*
 * Ties a counter to the building's life cycle, its save slot and the guide. Initialize registers
 * the slot and hides the counter, ActiveBuilding reveals it and starts its spawners, and Save and
 * Load translate between the text record and the counter's piles. These steps tolerate a counter
 * that isn't set.
 */
#include "game/world/sites/counter/CounterBuilding.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/storage/SavedText.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecGuide.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/counter/Counter.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/manager/IBuildSequences.hpp"
#include "game/world/stage/save/SlotKey.hpp"
#include "game/world/stage/save/SlotRecords.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CounterBuilding);

std::string CounterBuilding::SaveKey() const {
    return SlotKey::Counter(GameManager::CurrentStageID());
}

void CounterBuilding::Initialize() {
    // A missing counter is only logged: the slot is registered all the same, and Save then writes
    // an empty record.
    if (!_counter) engine::Log::Error("[CounterBuilding] '" + GetObject()->Path() + "' has no counter set");
    GameManager::RegisterSave(SaveKey(), this);
    if (game::Counter* counter = _counter.Get()) counter->GetObject()->SetActive(false);
}

void CounterBuilding::ActiveBuilding() {
    game::Counter* counter = _counter.Get();
    if (!counter) return;
    // The object is shown before Active runs, so the spawners are started against a visible
    // counter.
    counter->GetObject()->SetActive(true);
    counter->Active();
}

void CounterBuilding::OnBuild() {
    if (IBuildSequences* tutorials = GameManager::Tutorial<IBuildSequences>())
        tutorials->ActiveTutorial(TUTORIAL_TYPE::CUSTOMER, &GetTransform(), nullptr);
}

engine::Transform* CounterBuilding::GetGuideTarget(QUEST_TYPE questType, int flag) {
    if (questType == QUEST_TYPE::SELL) {
        PlayerBehaviour* player = GameManager::Player();
        game::CarryModule* carry = player ? player->CarryModule() : nullptr;
        UserGuide* guide = UserDataManager::Guide();
        const SpecGuide* step = guide ? guide->CurrentSpec() : nullptr;
        const SpecItem* item = SpecDataManager::Instance()->GetSpecItem(flag);
        // The step's remaining need is progress minus GuideProgress. With progress 10 and 4 done,
        // 6 are left: a player carrying 5 is sent to the producer, one carrying 6 to the base
        // target. A missing piece or full crates also end at the base target.
        if (carry && step && item && carry->HasFreeSpace() &&
            carry->CountOf(item->itemType) < step->progress - guide->GuideProgress) {
            BuildingManager* buildings = GameManager::Building();
            // The producer is found by its product's item row id.
            if (BuildingBehaviour* producer =
                    buildings ? buildings->GetBuilding(static_cast<ITEM_TYPE>(flag)) : nullptr)
                return &producer->GetTransform();
        }
    }
    return BuildingBehaviour::GetGuideTarget(questType, flag);
}

std::string CounterBuilding::Save() {
    const game::Counter* counter = _counter.Get();
    return SaveRecord::Write(counter ? counter->SerializeCounter() : GoodsSaveInfo{});
}

void CounterBuilding::Load(const std::string& payload, ReadReport& report) {
    GoodsSaveInfo piles;
    // A payload that can't be read leaves the counter's piles as they are.
    if (!SaveRecord::Read(payload, piles, SaveKey(), report)) return;
    if (game::Counter* counter = _counter.Get()) counter->Load(piles);
}

} // namespace game
