/*
 * Ties a building to the factory it creates from its level row. Initialize makes the factory and
 * leaves it inactive, and ActiveBuilding brings its numbers up to date and switches it on. Both go
 * through RefreshFactorySpec, which hands the level row to the factory and the product to the
 * counter. The gold value comes from the level row and the product's price and does not need the
 * factory.
 */
#include "game/world/sites/factory/FactoryBuilding.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "engine/text/EnumNames.hpp"
#include "game/specdata/SpecBuildingLevel.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/system/TransformExtension.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/counter/CounterManager.hpp"
#include "game/world/sites/factory/Factory.hpp"
#include "game/world/sites/stack/ItemStackArea.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(FactoryBuilding);

void FactoryBuilding::Initialize() {
    // A repeated call replaces the factory. The handle is cleared before any early return below,
    // so a failed set-up leaves no factory instead of the old one.
    if (Factory* old = _factory.Get()) GetWorld().Destroy(old->GetObject());
    _factory.Reset();
    const SpecBuildingLevel* level = SpecLevel();
    _specItem = level ? SpecDataManager::Instance()->GetSpecItem(level->value1) : nullptr;
    if (!_specItem) {
        engine::Log::Error("[FactoryBuilding] " + GetObject()->Path() +
                           " has no product item row; it makes nothing");
        return;
    }
    BuildingManager* buildings = GameManager::Building();
    Factory* factory = buildings ? buildings->InstantiateFactory(_specItem->itemType) : nullptr;
    if (!factory) {
        engine::Log::Error("[FactoryBuilding] no factory template for " +
                           engine::EnumToString(_specItem->itemType));
        return;
    }
    engine::Transform& ft = factory->GetTransform();
    ft.SetParent(&GetTransform(), false);
    TransformExtension::Reset(ft);
    _factory = factory;
    // This reads _factory, so it has to come after the assignment above.
    RefreshFactorySpec();
    factory->Initialize(_specItem, level->value5);
    factory->GetObject()->SetActive(false);
}

void FactoryBuilding::RefreshFactorySpec() {
    Factory* factory = _factory.Get();
    const SpecBuildingLevel* level = SpecLevel();
    if (!factory || !level) return;
    SpecDataManager* spec = SpecDataManager::Instance();
    const SpecItem* product = spec->GetSpecItem(level->value1);
    const SpecItem* input = spec->GetSpecItem(level->value2);
    // Without a record the level counts as 0. The factory is given one more than the record level,
    // so 2 becomes 3, while the counter gets the 2 itself.
    const int recordLevel = Data() ? Data()->Level : 0;
    factory->RefreshSpec(product, input, level->value3, static_cast<float>(level->value4), recordLevel + 1);
    if (CounterManager* counter = GameManager::Counter(); counter && product)
        counter->SetFarmItemInfo(product->itemType, recordLevel, Data() && Data()->IsOpen);
}

void FactoryBuilding::ActiveBuilding() {
    RefreshFactorySpec();
    Factory* factory = _factory.Get();
    if (!factory) return;
    // RefreshSpec does not carry the stack limit, so value5 is applied again here in case the
    // level has changed since Initialize.
    if (const SpecBuildingLevel* level = SpecLevel())
        if (ItemStackArea* stack = factory->GetItemStackArea()) stack->SetMaxStackAmount(level->value5);
    factory->GetObject()->SetActive(true);
}

engine::Transform* FactoryBuilding::GetGuideTarget(QUEST_TYPE questType, int flag) {
    if (questType == QUEST_TYPE::BUILD) return BuildingBehaviour::GetGuideTarget(questType, flag);
    Factory* factory = _factory.Get();
    // Quests other than BUILD lead to the factory, or to the building itself while there is none.
    return factory ? &factory->GetTransform() : &GetTransform();
}

int FactoryBuilding::GetGoldValue() {
    const BuildingData* data = Data();
    const SpecBuildingLevel* level = SpecLevel();
    if (!data || !data->IsOpen || !level || !_specItem) return 0;
    return GoldValue(level->value4, _specItem->price);
}

int FactoryBuilding::GoldValue(int productionSeconds, int price) {
    // The product is formed in 64 bits before dividing: 90 s at price 5 gives 450 / 60 = 7, where
    // dividing first would give 1 x 5 = 5.
    const int64_t value = static_cast<int64_t>(productionSeconds) * price / 60;
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace game
