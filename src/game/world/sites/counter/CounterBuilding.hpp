#pragma once
// The sales counter's building (a Stall). While closed its counter is hidden
// but its save slot "Counter_<stage id>" is registered and the saved piles
// are already on it; once open the counter shows and its customer lines
// start. Buying it (or a further level) runs the customer build sequence.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/stage/save/ISave.hpp"

namespace game {

class Counter;

class CounterBuilding : public BuildingBehaviour, public ISave {
public:
    game::Counter* Counter() const { return _counter.Get(); }

    // Registers the save slot (which restores the piles), then hides the counter.
    void Initialize() override;
    // Shows the counter and starts its customer lines.
    void ActiveBuilding() override;
    // Runs the customer build sequence, which finishes the build.
    void OnBuild() override;
    // For a SELL step, while the player can carry more and carries fewer of
    // the goods than the step still needs: the building that produces them;
    // otherwise the pad.
    engine::Transform* GetGuideTarget(QUEST_TYPE questType, int flag) override;

    std::string Save() override;
    void Load(const std::string& payload, ReadReport& report) override;
    std::string SaveKey() const;

    template <class F> static void Describe(F& f) {
        BuildingBehaviour::Describe(f);
        f.Field("counter", &CounterBuilding::_counter);
    }

private:
    engine::Ref<game::Counter> _counter;
};

} // namespace game
