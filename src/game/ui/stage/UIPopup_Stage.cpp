/*
 * Plays the stage change in two steps: Open checks the target, selects it and starts the scroll,
 * and OnTravelEnd saves, requests the scene and closes the popup. The ids of both stages travel in
 * the callback, so a refused load can restore the selection. _isPlaying spans both steps.
 */
#include "game/ui/stage/UIPopup_Stage.hpp"

#include "engine/core/Log.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/system/SceneHandler.hpp"
#include "game/system/SystemManager.hpp"
#include "game/ui/stage/UIPopup_Stage_Slot.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/save/SaveManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPopup_Stage);

void UIPopup_Stage::Open(int nextStageID) {
    if (_isPlaying) return;
    UserStage* stages = UserDataManager::Stage();
    StageData* next = stages ? stages->GetStage(nextStageID) : nullptr;
    if (!next || !next->Spec) {
        engine::Log::Error("Stage travel: stage " + std::to_string(nextStageID) +
                           " is not a stage of the game");
        return;
    }
    // Set only after the id has been checked, so a bad request does not block the next one.
    _isPlaying = true;
    // The stage being left: the first selected one in table order, -1 when none is.
    int index = -1;
    // Read before SelectStage changes the selection; 0 stands for no stage selected.
    int leftStageID = 0;
    for (size_t i = 0; i < stages->Stages.size(); ++i)
        if (stages->Stages[i].IsSelected) {
            index = static_cast<int>(i);
            leftStageID = stages->Stages[i].ID;
            break;
        }
    stages->SelectStage(nextStageID);
    UIPopupBase::Open();

    auto finish = [this, nextStageID, leftStageID] { OnTravelEnd(nextStageID, leftStageID); };
    engine::RectTransform* content = _content.Get();
    if (!content) {
        // Without a strip the travel still ends after the same 6 seconds.
        Invoke(finish, SCROLL_DELAY + SCROLL_TIME);
        return;
    }
    engine::TweenManager::Current().Kill(content->GetObject());
    // The strip moves by the left stage's place in the list, not by the target id. With the
    // default spacing of -1400, index 2 scrolls from -2800 to -4200, and index -1 from 1400 to 0.
    content->SetAnchoredPosition({content->AnchoredPosition().x, StartY(index, _spacing)});
    engine::UiTweens::AnchorPosY(*content, EndY(index, _spacing), SCROLL_TIME)
        ->SetDelay(SCROLL_DELAY)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete(finish);
}

void UIPopup_Stage::OnTravelEnd(int nextStageID, int leftStageID) {
    UserStage* stages = UserDataManager::Stage();
    StageData* next = stages ? stages->GetStage(nextStageID) : nullptr;
    SceneHandler* scenes = SystemManager::Scene();
    // The stage's world objects are written while they are still registered.
    if (SaveManager* slots = GameManager::Save()) slots->SaveAll();
    bool accepted = false;
    // A load already running is refused first; otherwise the IsLoading check after the request
    // would mistake it for this one.
    if (next && next->Spec && scenes && !scenes->IsLoading()) {
        scenes->LoadSceneAsync(next->Spec->sceneName);
        accepted = scenes->IsLoading();
    }
    if (accepted) {
        // Comes after SaveAll and only for an accepted load, because a player who stays still
        // needs the registries.
        GameManager::Clear();
    } else {
        engine::Log::Error("Stage travel: the scene of stage " + std::to_string(nextStageID) +
                           " could not be loaded; staying on stage " + std::to_string(leftStageID));
        if (leftStageID > 0 && stages) stages->SelectStage(leftStageID);
    }
    UIPopupBase::Close();
    _isPlaying = false;
}

} // namespace game
