/*
 * Looks up the record for StageID and switches the model, entrance and lock objects by its open
 * flag. Missing stage data or a missing record counts as closed, so the lock shows.
 */
#include "game/world/sites/building/StageBehaviour.hpp"

#include "engine/core/Registry.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserStage.hpp"

namespace game {

void StageBehaviour::Initialize() {
    UserStage* stages = UserDataManager::Stage();
    _stageData = stages ? stages->GetStage(StageID) : nullptr;
    const bool open = _stageData && _stageData->IsOpen;
    if (engine::Object* o = StageModel.Get()) o->SetActive(open);
    if (engine::Object* o = EnterObject.Get()) o->SetActive(open);
    if (engine::Object* o = LockObject.Get()) o->SetActive(!open);
}

ENGINE_REGISTER_COMPONENT(StageBehaviour);

} // namespace game
