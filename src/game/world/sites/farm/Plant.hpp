#pragma once
// One plant of a field: its growth stages (models, smallest first) and its
// trigger zone, which is on exactly while the plant is ripe. A ripe plant is
// harvested by the player walking over it or by a worker working it; the good
// goes straight into the harvester's carried crates.
#include <functional>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "game/world/sites/building/InteractBeviour.hpp"

namespace game {

class CharacterBehaviour;

class Plant : public InteractBeviour {
public:
    using HarvestCallback = std::function<void(Plant*, CharacterBehaviour*)>;

    // Growth stages, smallest first.
    std::vector<engine::Ref<engine::Object>> PlantModels;
    // Picked in the current cycle.
    bool IsHarvested = false;

    bool IsComplete() const { return _isComplete; }

    // A random whole-degree yaw, not harvested, not ripe, progress 0.
    void ResetPlant();
    // Shows the stage of `progress` (0..1) at that scale; ripe from 1 on. A
    // ripe plant ignores it.
    void SetProgress(float progress);
    // Harvests a ripe, unpicked plant into the character's carry when it has
    // room; false (nothing changes) otherwise.
    bool TryHarvest(CharacterBehaviour* character);
    void Initialize(HarvestCallback onHarvest);
    void SetHarvestCallback(HarvestCallback onHarvest) { _onHarvest = std::move(onHarvest); }

    void Initialize() override;
    void OnPlayerEnter(PlayerBehaviour* player) override;

    template <class F> static void Describe(F& f) { f.Field("PlantModels", &Plant::PlantModels); }

private:
    void SetZoneEnabled(bool enabled);

    HarvestCallback _onHarvest;
    bool _isComplete = false;
    // The object's first box collider, kept while it lasts: one added later
    // comes after it, so it stays the first.
    engine::Ref<engine::BoxCollider> _zone;
};

} // namespace game
