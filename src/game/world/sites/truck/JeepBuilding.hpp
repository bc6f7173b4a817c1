#pragma once
// The truck stop: once open its truck comes by at the interval of its level
// row (value1 seconds; value2 is the base of the recorded wait). Its build
// sequence sends the first truck at once.
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/truck/IJeepTutorialTarget.hpp"

namespace game {

class JeepBehaviour;

class JeepBuilding : public BuildingBehaviour, public IJeepTutorialTarget {
public:
    void Initialize() override;
    void ActiveBuilding() override;
    void OnBuild() override;
    engine::Transform* SpawnJeepForTutorial() override;
    int GetRemainTime() const;

    game::JeepBehaviour* JeepBehaviour() const { return _jeep.Get(); }

    template <class F> static void Describe(F& f) {
        BuildingBehaviour::Describe(f);
        f.Field("_jeep", &JeepBuilding::_jeep);
    }

private:
    engine::Ref<game::JeepBehaviour> _jeep;
};

} // namespace game
