#pragma once
// The stage rig's camera kinds and one rig entry (scene data).
#include "engine/camera/VirtualCamera.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/text/EnumNames.hpp"

namespace game {

// Start follows the player; Gameplay is not used; Tutorial looks at a target
// during build sequences, guide searches and camera looks.
enum class CAM_TYPE : int { Start = 0, Gameplay = 1, Tutorial = 2 };
ENGINE_ENUM_NAMES(CAM_TYPE, Start, Gameplay, Tutorial)

struct VirtualCameraCase {
    CAM_TYPE cameraType = CAM_TYPE::Start;
    engine::Ref<engine::VirtualCamera> virtualCamera;
    engine::Json shakeTweenCase; // kept as written; nothing reads it

    CAM_TYPE CameraType() const { return cameraType; }
    engine::VirtualCamera* VirtualCamera() const { return virtualCamera.Get(); }
    void Initialise() {}
    void Shake() {}

    template <class F> static void Describe(F& f) {
        f.Field("cameraType", &VirtualCameraCase::cameraType)
            .Field("virtualCamera", &VirtualCameraCase::virtualCamera)
            .Field("shakeTweenCase", &VirtualCameraCase::shakeTweenCase);
    }
};

} // namespace game
