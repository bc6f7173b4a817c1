#pragma once
// A plain unlockable area: opening it only swaps its closed look for the open one.
#include "game/world/sites/building/BuildingBehaviour.hpp"

namespace game {

class UnlockBuilding : public BuildingBehaviour {
public:
    void ActiveBuilding() override {}
    // Flips between the closed and the open look (an authoring aid).
    void ToggleOnOff();

    template <class F> static void Describe(F& f) {
        BuildingBehaviour::Describe(f);
        f.Field("_toggle", &UnlockBuilding::_toggle);
    }

private:
    bool _toggle = false;
};

} // namespace game
