/*
 * Connects the truck stop building to the truck behaviour it references: the behaviour's object
 * starts switched off, and ActiveBuilding hands it the building's data. OnBuild starts the JEEP
 * sequence at this building, and SpawnJeepForTutorial gives its caller the truck's transform. Each
 * path that uses the behaviour tolerates a missing reference.
 */
#include "game/world/sites/truck/JeepBuilding.hpp"

#include "engine/core/Object.hpp"
#include "game/world/sites/truck/JeepBehaviour.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/manager/IBuildSequences.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(JeepBuilding);

void JeepBuilding::Initialize() {
    if (game::JeepBehaviour* jeep = _jeep.Get()) jeep->GetObject()->SetActive(false);
}

void JeepBuilding::ActiveBuilding() {
    if (game::JeepBehaviour* jeep = _jeep.Get()) jeep->Initialize(Data());
}

void JeepBuilding::OnBuild() {
    if (IBuildSequences* tutorials = GameManager::Tutorial<IBuildSequences>())
        tutorials->ActiveTutorial(TUTORIAL_TYPE::JEEP, &GetTransform(), nullptr);
}

engine::Transform* JeepBuilding::SpawnJeepForTutorial() {
    game::JeepBehaviour* jeep = _jeep.Get();
    if (!jeep) return nullptr;
    // A truck already waiting (the stop was levelled up meanwhile) is served
    // first; the next comes after it leaves.
    if (!jeep->IsJeepWaiting()) jeep->SpawnJeep();
    engine::Object* truck = jeep->JeepObject();
    return truck ? &truck->GetTransform() : nullptr;
}

int JeepBuilding::GetRemainTime() const {
    const game::JeepBehaviour* jeep = _jeep.Get();
    // The cast drops the fraction, so a timer of 12.7 reads as 12, and a stop without a truck
    // behaviour reads 0.
    return jeep ? static_cast<int>(jeep->Timer()) : 0;
}

} // namespace game
