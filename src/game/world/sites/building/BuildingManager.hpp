#pragma once
// The stage's building registry, on the game manager's object
// (GameManager::Building()). Buildings register under their table id when
// they are created; the registry is enumerated in registration order and
// emptied at every stage entry. It also keeps the farm templates, one per
// product and farm level, that farm buildings build their fields from, and
// the factory templates, one per product.
//
//   BuildingBehaviour* counter = GameManager::Building()->GetBuilding(BUILDING_TYPE::Stall);
//   Farm* field = GameManager::Building()->InstantiateFarm(ITEM_TYPE::TOMATO, 2);
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/World.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/world/stage/manager/IStageRegistry.hpp"

namespace game {

class BuildingBehaviour;
class Factory;
class Farm;

class BuildingManager : public engine::Component, public IStageRegistry {
public:
    using Entry = std::pair<int, engine::Ref<BuildingBehaviour>>;

    // Registers the building under its id unless the id is already taken (the
    // first registration stays).
    void AddBuilding(int id, BuildingBehaviour* building);
    void ClearBuilding();
    // Stage entry: the registry empties (ClearBuilding).
    void ClearStage() override { ClearBuilding(); }
    // The income value: the sum of every registered building's GetGoldValue.
    int GetGoldValue() const;

    // The registered building of this id, or nothing.
    BuildingBehaviour* GetBuilding(int id) const;
    // The first registered building whose current level row's value1 (its
    // product item row id) equals the number of `itemType`.
    BuildingBehaviour* GetBuilding(ITEM_TYPE itemType) const;
    // The first registered building whose building row has this type.
    BuildingBehaviour* GetBuilding(BUILDING_TYPE buildingType) const;
    BuildingBehaviour* FindBuilding(const std::function<bool(BuildingBehaviour*)>& predicate) const;
    // In registration order; entries of destroyed buildings read as nothing.
    const std::vector<Entry>& Buildings() const { return _buildings; }

    // A new field from the first farm template of this product and level;
    // when there is none, of the level below, and so on down to 0; nothing
    // when no level matches.
    template <class FarmT = Farm> FarmT* InstantiateFarm(ITEM_TYPE itemType, int level) const;
    // A new factory from the first factory template of this product, or nothing.
    template <class FactoryT = Factory> FactoryT* InstantiateFactory(ITEM_TYPE itemType) const;

    template <class F> static void Describe(F& f) {
        f.Field("_farmTemplates", &BuildingManager::_farmTemplates)
            .Field("_factoryTemplates", &BuildingManager::_factoryTemplates);
    }

private:
    std::vector<engine::TemplateRef> _farmTemplates;
    std::vector<engine::TemplateRef> _factoryTemplates;
    std::vector<Entry> _buildings;
    std::unordered_map<int, size_t> _index;
};

// The field's and the factory's classes are resolved where the farm and the
// factory buildings call these.
template <class FarmT> FarmT* BuildingManager::InstantiateFarm(ITEM_TYPE itemType, int level) const {
    for (int l = level; l >= 0; --l) {
        for (const engine::TemplateRef& templ : _farmTemplates) {
            const FarmT* farm = templ ? templ.template Get<FarmT>() : nullptr;
            if (!farm || farm->ItemType != itemType || farm->Level != l) continue;
            engine::Object* made = GetWorld().Instantiate(templ);
            return made ? made->template GetComponent<FarmT>() : nullptr;
        }
    }
    return nullptr;
}

template <class FactoryT> FactoryT* BuildingManager::InstantiateFactory(ITEM_TYPE itemType) const {
    for (const engine::TemplateRef& templ : _factoryTemplates) {
        const FactoryT* factory = templ ? templ.template Get<FactoryT>() : nullptr;
        if (!factory || factory->ItemType != itemType) continue;
        engine::Object* made = GetWorld().Instantiate(templ);
        return made ? made->template GetComponent<FactoryT>() : nullptr;
    }
    return nullptr;
}

} // namespace game
