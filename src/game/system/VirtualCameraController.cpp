/*
 * Switches the view between the rig's virtual cameras by changing their priorities. OnCreated
 * indexes the entries by type, GetCamera looks them up there, and SetMainTarget aims one before
 * EnableCamera makes it live. The active index and the target are kept per rig, while the static
 * reads go through the rig created last.
 */
#include "game/system/VirtualCameraController.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "engine/text/Format.hpp"

namespace game {
namespace {
// The rig created last, for the static reads.
engine::Ref<VirtualCameraController> g_lastRig;
} // namespace

void VirtualCameraController::OnCreated() {
    g_lastRig = this;
    _mainCamera = GetComponent<engine::Camera>();
    _virtualCamerasLink.clear();
    for (size_t i = 0; i < virtualCameras.size(); ++i) {
        const CAM_TYPE type = virtualCameras[i].cameraType;
        // emplace leaves an existing entry alone, which is why the first camera of a type wins.
        if (!_virtualCamerasLink.emplace(type, i).second)
            engine::Log::Error(engine::Format(
                "[VirtualCameraController] '{0}' lists the camera {1} twice; the first is used",
                GetObject()->Path(), type));
    }
    // Within this class only SetMainTarget switches the brain on again; EnableCamera does not.
    if (engine::CameraBrain* brain = cameraBrain.Get()) brain->SetEnabled(false);
}

VirtualCameraCase* VirtualCameraController::GetCamera(CAM_TYPE cameraType) {
    auto it = _virtualCamerasLink.find(cameraType);
    if (it == _virtualCamerasLink.end()) {
        engine::Log::Error(engine::Format("[VirtualCameraController] No camera {0} in '{1}'", cameraType,
                                          GetObject()->Path()));
        return nullptr;
    }
    return &virtualCameras[it->second];
}

void VirtualCameraController::EnableCamera(CAM_TYPE cameraType) {
    if (_activeIndex >= 0 && virtualCameras[static_cast<size_t>(_activeIndex)].cameraType == cameraType)
        return;
    VirtualCameraCase* chosen = GetCamera(cameraType);
    if (!chosen) return;
    // All priorities drop before one is raised, so no earlier camera stays level with the chosen
    // one.
    for (auto& c : virtualCameras)
        if (engine::VirtualCamera* v = c.virtualCamera.Get()) v->SetPriority(UNACTIVE_CAMERA_PRIORITY);
    // GetCamera returns a pointer into virtualCameras, so the distance from its start is the
    // index.
    _activeIndex = static_cast<int>(chosen - virtualCameras.data());
    if (engine::VirtualCamera* v = chosen->virtualCamera.Get()) v->SetPriority(ACTIVE_CAMERA_PRIORITY);
}

void VirtualCameraController::SetMainTarget(CAM_TYPE camType, engine::Transform* target) {
    _mainTarget = target ? target->GetObject() : nullptr;
    engine::CameraBrain* brain = cameraBrain.Get();
    // The brain stays off while the camera is retargeted and the brain's own transform jumps to
    // the target; it resumes from the new position.
    if (brain) brain->SetEnabled(false);
    if (VirtualCameraCase* c = GetCamera(camType))
        if (engine::VirtualCamera* v = c->virtualCamera.Get()) {
            v->SetFollow(target);
            v->SetLookAt(target);
        }
    if (brain) {
        if (target) brain->GetTransform().SetPosition(target->Position());
        brain->SetEnabled(true);
    }
    EnableCamera(camType);
}

engine::Camera* VirtualCameraController::MainCamera() {
    return g_lastRig ? g_lastRig->_mainCamera.Get() : nullptr;
}

engine::Transform* VirtualCameraController::MainTarget() {
    engine::Object* o = g_lastRig ? g_lastRig->_mainTarget.Get() : nullptr;
    return o ? &o->GetTransform() : nullptr;
}

// Null until an EnableCamera call has found its camera, as the index starts at -1.
VirtualCameraCase* VirtualCameraController::ActiveVirtualCamera() {
    if (!g_lastRig || g_lastRig->_activeIndex < 0) return nullptr;
    return &g_lastRig->virtualCameras[static_cast<size_t>(g_lastRig->_activeIndex)];
}

ENGINE_REGISTER_COMPONENT(VirtualCameraController);

} // namespace game
