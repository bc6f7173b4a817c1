#pragma once
// The stage's camera rig on the main camera: one virtual camera per CAM_TYPE,
// of which the live one has priority 100 and all others 0; the camera brain
// moves the view to it.
//
//   GameManager::Cam()->SetMainTarget(CAM_TYPE::Tutorial, &building->GetTransform());
//   ...
//   GameManager::Cam()->EnableCamera(CAM_TYPE::Start);
//
// The rig lists each type once; a second entry of a type is refused with an
// error at creation. The static reads give the values of the last rig created.
#include <map>
#include <vector>

#include "engine/camera/Camera.hpp"
#include "engine/camera/CameraBrain.hpp"
#include "engine/core/Component.hpp"
#include "game/system/VirtualCameraCase.hpp"

namespace game {

class VirtualCameraController : public engine::Component {
public:
    static constexpr int ACTIVE_CAMERA_PRIORITY = 100;
    static constexpr int UNACTIVE_CAMERA_PRIORITY = 0;

    void SetMainTarget(CAM_TYPE camType, engine::Transform* target);
    void EnableCamera(CAM_TYPE cameraType);
    // The rig entry of that type, or nothing when the rig has none.
    VirtualCameraCase* GetCamera(CAM_TYPE cameraType);

    static engine::Camera* MainCamera();
    static engine::Transform* MainTarget();
    static VirtualCameraCase* ActiveVirtualCamera();

    engine::CameraBrain* Brain() const { return cameraBrain.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("cameraBrain", &VirtualCameraController::cameraBrain)
            .Field("firstCamera", &VirtualCameraController::firstCamera)
            .Field("virtualCameras", &VirtualCameraController::virtualCameras);
    }

protected:
    void OnCreated() override;

private:
    engine::Ref<engine::CameraBrain> cameraBrain;
    CAM_TYPE firstCamera = CAM_TYPE::Start;
    std::vector<VirtualCameraCase> virtualCameras;

    std::map<CAM_TYPE, size_t> _virtualCamerasLink;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Object> _mainTarget;
    int _activeIndex = -1;
};

} // namespace game
