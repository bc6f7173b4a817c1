/*
 * Sets up and runs a building that grows one product. Initialize prepares the stack, the pickup,
 * the field and the worker task while the building is not yet working; ActiveBuilding then makes a
 * fresh field for the current level, starts it and opens the product at the counter. Initialize
 * must have found a product row first, or ActiveBuilding does nothing. One task object serves
 * successive fields and is pointed at each new one. OnFrame times the ad pickup.
 */
#include "game/world/sites/farm/FarmBuilding.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/specdata/SpecBuildingLevel.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/system/TransformExtension.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/IWorkers.hpp"
#include "game/world/sites/counter/CounterManager.hpp"
#include "game/world/sites/farm/IFarmADItem.hpp"
#include "game/world/sites/farm/Plant.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/manager/IBuildSequences.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(FarmBuilding);

// The TOMATO fallback never picks a field, since InstantiateFarm creates none without _specItem;
// it only gives the error message a name to print.
ITEM_TYPE FarmBuilding::ProductType() const {
    return _specItem ? _specItem->itemType : ITEM_TYPE::TOMATO;
}

// The pickup is held as a plain object, so its interface is looked up among the components at each
// call. The result is null when the object is gone or has no such component.
IFarmADItem* FarmBuilding::ADItemPickup() const {
    engine::Object* o = _adItem.Get();
    if (!o) return nullptr;
    for (const auto& c : o->Components())
        if (auto* pickup = dynamic_cast<IFarmADItem*>(c.get())) return pickup;
    return nullptr;
}

void FarmBuilding::Initialize() {
    const SpecBuildingLevel* level = SpecLevel();
    _specItem = level ? SpecDataManager::Instance()->GetSpecItem(level->value1) : nullptr;
    if (!_specItem) {
        engine::Log::Error("[FarmBuilding] " + GetObject()->Path() +
                           " has no product item row; it grows nothing");
        return;
    }
    const ITEM_TYPE product = _specItem->itemType;
    const int recordLevel = Data() ? Data()->Level : 0;

    if (ItemStackArea* stack = _itemStackArea.Get()) {
        // The first limit grows by 30 a level: level 0 gives 30 and level 2 gives 90.
        // ActiveBuilding later replaces it with value5.
        stack->InitializeStack(product, 30 * recordLevel + 30);
        stack->GetObject()->SetActive(false);
    }

    ItemInfoManager* items = GameManager::Item();
    if (ItemInfo* info = items ? items->GetItem(product) : nullptr) {
        if (engine::Object* pickup = info->GetADItemBehaviour()) {
            _adItem = pickup;
            if (engine::Object* parent = _adItemParent.Get())
                pickup->GetTransform().SetPosition(parent->GetTransform().Position());
            // The amount is 0 for now; the real one is passed when the pickup is spawned.
            if (IFarmADItem* ad = ADItemPickup()) ad->Initialize(product, 0);
            pickup->SetActive(false);
        }
    }

    InstantiateFarm();
    // InstantiateFarm creates the task from the field's area, so registration has to follow it.
    if (_task) Upward<IWorkers>(GetWorld()).AddTask(_task);
    // The product is entered as not open yet; ActiveBuilding enters it again as open.
    if (CounterManager* counter = GameManager::Counter())
        counter->SetFarmItemInfo(product, recordLevel, false);
    // Reached only when a product row was found; the early return above leaves the display object
    // standing.
    if (engine::Object* display = _displayFarm.Get()) GetWorld().Destroy(display);
}

void FarmBuilding::InstantiateFarm() {
    // The old field goes first and its handle is cleared, so a missing template leaves the
    // building without a field.
    if (game::Farm* old = _farm.Get()) GetWorld().Destroy(old->GetObject());
    _farm.Reset();
    BuildingManager* buildings = GameManager::Building();
    const int recordLevel = Data() ? Data()->Level : 0;
    game::Farm* field =
        buildings && _specItem ? buildings->InstantiateFarm(ProductType(), recordLevel) : nullptr;
    if (!field) {
        engine::Log::Error("[FarmBuilding] no field template for " + engine::EnumToString(ProductType()) +
                           " at level " + std::to_string(recordLevel));
        return;
    }
    engine::Transform& ft = field->GetTransform();
    ft.SetParent(&GetTransform(), false);
    TransformExtension::Reset(ft);
    field->GetObject()->SetActive(false);
    _farm = field;
    // The task is made once, with the first field's area. Later fields only change its target, so
    // the task given to the worker registry stays the same object.
    if (!_task) _task = std::make_shared<FarmTask>(field->TaskType);
    _task->SetFarm(field);
}

void FarmBuilding::ActiveBuilding() {
    if (!_specItem) return;
    // Field templates depend on the level, so the field is made anew here, and its growth starts
    // from zero.
    InstantiateFarm();
    const SpecBuildingLevel* level = SpecLevel();
    if (game::Farm* field = _farm.Get(); field && level) {
        field->Initialize(SpecDataManager::Instance()->GetSpecItem(level->value1),
                          static_cast<float>(level->value2), _itemStackArea.Get());
        field->StartGrowth(1);
    }
    if (ItemStackArea* stack = _itemStackArea.Get(); stack && level) stack->SetMaxStackAmount(level->value5);
    if (CounterManager* counter = GameManager::Counter())
        counter->SetFarmItemInfo(ProductType(), Data() ? Data()->Level : 0, true);
    if (ItemStackArea* stack = _itemStackArea.Get()) stack->GetObject()->SetActive(true);
}

void FarmBuilding::OnBuild() {
    if (IBuildSequences* tutorials = GameManager::Tutorial<IBuildSequences>())
        tutorials->ActiveTutorial(TUTORIAL_TYPE::FARM, &GetTransform(), nullptr);
}

engine::Transform* FarmBuilding::GetGuideTarget(QUEST_TYPE questType, int flag) {
    if (questType == QUEST_TYPE::BUILD) return BuildingBehaviour::GetGuideTarget(questType, flag);
    // Quests other than BUILD lead to the building itself, not to the field.
    return &GetTransform();
}

int FarmBuilding::GetGoldValue() {
    const BuildingData* data = Data();
    const SpecBuildingLevel* level = SpecLevel();
    if (!data || !data->IsOpen || !level || !_specItem) return 0;
    const game::Farm* field = _farm.Get();
    // The plants are counted on the field itself, so without a field the value is 0.
    return GoldValue(level->value2, _specItem->price, field ? static_cast<int>(field->Plants.size()) : 0);
}

int FarmBuilding::GoldValue(int growthSeconds, int price, int plants) {
    // Dividing comes last: 45 s, price 3 and 4 plants give 540 / 60 = 9, where 45 / 60 first would
    // give 0.
    const int64_t value = static_cast<int64_t>(growthSeconds) * price * plants / 60;
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void FarmBuilding::OnFrame() {
    const BuildingData* data = Data();
    engine::Object* pickup = _adItem.Get();
    // The timer stands still while the pickup is showing, so the interval counts only time during
    // which the building is open and the pickup hidden.
    if (!data || !data->IsOpen || !pickup || pickup->ActiveSelf()) return;
    _adItemTimer += engine::Time::DeltaTime();
    if (_adItemTimer > AD_ITEM_INTERVAL) {
        const SpecBuildingLevel* level = SpecLevel();
        if (IFarmADItem* ad = ADItemPickup()) ad->SpawnADItem(level ? level->value4 : 0);
        // The wait starts over even if the pickup object has no component to spawn from.
        _adItemTimer = 0;
    }
}

void FarmBuilding::OnDestroyed() {
    BuildingBehaviour::OnDestroyed();
    // The task has shared ownership and may outlive this building, so it is taken off the registry
    // explicitly.
    if (_task) Upward<IWorkers>(GetWorld()).RemoveTask(_task);
}

} // namespace game
