/*
 * Shows a plant's growth and lets a character pick it when ripe. The field drives SetProgress,
 * which picks the model, its scale and the trigger zone; TryHarvest then reports to the callback
 * and hides the models until the next cycle.
 */
#include "game/world/sites/farm/Plant.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.hpp"
#include "engine/core/Services.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/CharacterBehaviour.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(Plant);

void Plant::Initialize() {
    InteractBeviour::Initialize();
    // The zone counts only while the plant is ripe, whenever it was set up.
    SetZoneEnabled(_isComplete);
}

void Plant::Initialize(HarvestCallback onHarvest) {
    _onHarvest = std::move(onHarvest);
    ResetPlant();
}

void Plant::ResetPlant() {
    GetTransform().SetLocalEulerAngles({0, static_cast<float>(engine::Random::Range(-180, 180)), 0});
    IsHarvested = false;
    // Must be cleared before SetProgress, which returns at once on a ripe plant.
    _isComplete = false;
    SetProgress(0);
}

void Plant::SetProgress(float progress) {
    if (_isComplete) return;
    // NaN and infinity count as 0, since they cannot be converted to a stage index.
    if (!std::isfinite(progress)) progress = 0;
    const int n = static_cast<int>(PlantModels.size());
    // With 3 models, progress 0.5 gives floor(1.5) = 1, and 1.0 gives 3, clamped to the last index
    // 2.
    const int index = n > 0 ? std::clamp(static_cast<int>(std::floor(n * progress)), 0, n - 1) : 0;
    const engine::Vec3 scale(progress);
    for (int i = 0; i < n; ++i) {
        engine::Object* model = PlantModels[static_cast<size_t>(i)].Get();
        if (!model) continue;
        if (model->ActiveSelf() != (i == index)) model->SetActive(i == index);
        model->GetTransform().SetLocalScale(scale);
    }
    _isComplete = progress >= 1;
    SetZoneEnabled(_isComplete);
    // Picking the last plant restarts the field inside the callback, after which TryHarvest still
    // marks that plant and hides its models. The next progress update clears the mark here and
    // shows the model again.
    IsHarvested = false;
}

bool Plant::TryHarvest(CharacterBehaviour* character) {
    if (!_isComplete || IsHarvested || !character) return false;
    game::CarryModule* carry = character->CarryModule();
    if (!carry || !carry->HasFreeSpace()) return false;
    if (_onHarvest) _onHarvest(this, character);
    IsHarvested = true;
    for (auto& m : PlantModels)
        if (engine::Object* model = m.Get()) model->SetActive(false);
    return true;
}

void Plant::OnPlayerEnter(PlayerBehaviour* player) {
    InteractBeviour::OnPlayerEnter(player);
    TryHarvest(player);
}

void Plant::SetZoneEnabled(bool enabled) {
    engine::BoxCollider* box = _zone.Get();
    // The collider is looked up again when the kept one is gone or destroyed.
    if (!box || box->IsDestroyed()) _zone = box = GetComponent<engine::BoxCollider>();
    if (box && box->Enabled() != enabled) box->SetEnabled(enabled);
}

} // namespace game
