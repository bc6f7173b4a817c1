/*
 * Runs a timed camera look as a coroutine that shares its progress with the caller through a bool
 * reference, which must outlive the routine.
 */
#include "game/ui/scene/UISceneCameraLook.hpp"

#include "game/system/InputManager.hpp"
#include "game/system/VirtualCameraController.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

engine::Routine UISceneCameraLook::WaitForCameraMove(engine::Ref<engine::Object> target, bool& isLooking) {
    isLooking = true;
    co_await engine::Seconds(START_DELAY);
    // Managers are fetched again after each wait, since they may have changed meanwhile.
    if (InputManager* input = GameManager::Input()) input->IsLocked = true;
    if (VirtualCameraController* cameras = GameManager::Cam()) {
        // A target that is gone leaves the Tutorial camera's previous target in place.
        if (engine::Object* at = target.Get())
            cameras->SetMainTarget(CAM_TYPE::Tutorial, &at->GetTransform());
        cameras->EnableCamera(CAM_TYPE::Tutorial);
    }
    co_await engine::Seconds(LOOK_TIME);
    if (InputManager* input = GameManager::Input()) input->IsLocked = false;
    if (VirtualCameraController* cameras = GameManager::Cam()) cameras->EnableCamera(CAM_TYPE::Start);
    // A routine stopped early never gets here, so its owner must clear the flag and unlock the
    // input itself.
    isLooking = false;
}

} // namespace game
