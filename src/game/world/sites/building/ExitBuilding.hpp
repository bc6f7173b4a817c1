#pragma once
// The exit building: its exit zone is shown once the building is open.
#include "engine/core/Handle.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/building/ExitBehaviour.hpp"

namespace game {

class ExitBuilding : public BuildingBehaviour {
public:
    void Initialize() override;
    void ActiveBuilding() override;

    ExitBehaviour* GetExit() const { return _exit.Get(); }

    template <class F> static void Describe(F& f) {
        BuildingBehaviour::Describe(f);
        f.Field("_exit", &ExitBuilding::_exit);
    }

private:
    engine::Ref<ExitBehaviour> _exit;
};

} // namespace game
