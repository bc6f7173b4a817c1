#pragma once
// The upgrade office: its upgrade pad is shown once the office is open. The
// BUILD guide points at its purchase pad, every other guide at the upgrade pad.
#include "engine/core/Handle.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/building/UpgradeArea.hpp"

namespace game {

class UpgradeBuilding : public BuildingBehaviour {
public:
    void Initialize() override;
    void ActiveBuilding() override;
    engine::Transform* GetGuideTarget(QUEST_TYPE questType, int flag) override;

    UpgradeArea* GetUpgradeArea() const { return _upgradeArea.Get(); }

    template <class F> static void Describe(F& f) {
        BuildingBehaviour::Describe(f);
        f.Field("UpgradeArea", &UpgradeBuilding::_upgradeArea);
    }

private:
    engine::Ref<UpgradeArea> _upgradeArea;
};

} // namespace game
