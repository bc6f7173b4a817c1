/*
 * Aims the Tutorial camera at the target but doesn't make it live; TutorialManager enables it when
 * the sequence plays.
 */
#include "game/world/play/buildsequence/TutorialBase.hpp"

#include "game/system/VirtualCameraController.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

void TutorialBase::ActiveTutorial(engine::Transform* target) {
    if (VirtualCameraController* cameras = GameManager::Cam())
        cameras->SetMainTarget(CAM_TYPE::Tutorial, target);
}

} // namespace game
