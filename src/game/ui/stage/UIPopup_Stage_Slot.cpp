/*
 * Shows one stage record as either enterable or locked, and on enter selects that stage and loads
 * its scene.
 */
#include "game/ui/stage/UIPopup_Stage_Slot.hpp"

#include "game/system/SceneHandler.hpp"
#include "game/system/SystemManager.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserStage.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPopup_Stage_Slot);

void UIPopup_Stage_Slot::Open(StageData& stageData) {
    // Only the id is kept, not the record, so OnClickEnter looks the record up again.
    _stageId = stageData.ID;
    // A stage without a spec gets an empty name.
    if (engine::Text* name = _txtName.Get()) name->SetText(stageData.Spec ? stageData.Spec->farmName : "");
    if (engine::Object* enter = _goEnterButton.Get()) enter->SetActive(stageData.IsOpen);
    if (engine::Object* lock = _goLock.Get()) lock->SetActive(!stageData.IsOpen);
    UIPopupBase::Open();
}

void UIPopup_Stage_Slot::OnClickEnter() {
    UserStage* stages = UserDataManager::Stage();
    StageData* record = stages ? stages->GetStage(_stageId) : nullptr;
    // The scene name comes from the spec, so without one neither the selection nor the popup
    // changes.
    if (!record || !record->Spec) return;
    stages->SelectStage(_stageId);
    if (SceneHandler* scenes = SystemManager::Scene()) scenes->LoadSceneAsync(record->Spec->sceneName);
    Close();
}

} // namespace game
