#pragma once
// The stage's list of buildings, which the scene keeps switched off until
// this component's creation switches them on in list order. The stage's
// player must come before it in the scene, so that the registries are
// emptied before the buildings register.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace game {

class BuildingBehaviour;

class StageBuildingHelper : public engine::Component {
public:
    // Switches on the object of every building, in list order.
    void ActiveBuildings();
    // Authoring aids: every building's closed look (object off), or open look (object on).
    void ShowPreBuild();
    void ShowPostBuild();

    const std::vector<engine::Ref<BuildingBehaviour>>& Buildings() const { return _buildings; }

    template <class F> static void Describe(F& f) { f.Field("_buildings", &StageBuildingHelper::_buildings); }

protected:
    void OnCreated() override { ActiveBuildings(); }

private:
    std::vector<engine::Ref<BuildingBehaviour>> _buildings;
};

} // namespace game
