#pragma once
// Every data table, and the list the loader walks at boot.
#include <tuple>

#include "game/specdata/LocalizeRow.hpp"
#include "game/specdata/STAGE.hpp"
#include "game/specdata/Sample.hpp"
#include "game/specdata/SpecBuilding.hpp"
#include "game/specdata/SpecBuildingLevel.hpp"
#include "game/specdata/SpecConfig.hpp"
#include "game/specdata/SpecEmployee.hpp"
#include "game/specdata/SpecGuide.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/specdata/SpecItemRequire.hpp"
#include "game/specdata/SpecParameter.hpp"
#include "game/specdata/SpecQuest.hpp"
#include "game/specdata/SpecShop.hpp"
#include "game/specdata/SpecStage.hpp"
#include "game/specdata/SpecStarLevel.hpp"
#include "game/specdata/SpecTree.hpp"
#include "game/specdata/SpecUpgrade.hpp"
#include "game/specdata/SpecUpgradeLevel.hpp"

namespace game {

// The eighteen tables, in the order the boot loads them.
using AllSpecTables =
    std::tuple<SpecBuilding, SpecBuildingLevel, SpecConfig, SpecEmployee, SpecGuide, SpecItem,
               SpecItemRequire, SpecParameter, SpecQuest, SpecShop, SpecStage, SpecStarLevel, SpecTree,
               SpecUpgrade, SpecUpgradeLevel, STAGE, Sample, SpecLocalize::Localize>;

// Calls f.template operator()<Table>() for every table, in order.
template <class F> void ForEachSpecTable(F&& f) {
    [&]<class... T>(std::tuple<T...>*) {
        (f.template operator()<T>(), ...);
    }(static_cast<AllSpecTables*>(nullptr));
}

} // namespace game
