#pragma once
// The world's cameras: the active cameras (for Camera::Main), virtual
// cameras, brains and shakes. In the camera phase it updates every active
// brain, then every shake. Components add and remove themselves.
//
//   engine::VirtualCamera* live = world.Service<engine::CameraSystem>().HighestPriority();
#include <cstdint>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/World.hpp"

namespace engine {

class Camera;
class VirtualCamera;
class CameraBrain;
class CameraShake;

class CameraSystem final : public WorldService {
public:
    explicit CameraSystem(World& world);
    ServicePriority Priority() const override { return ServicePriority::Camera; }
    ~CameraSystem() override;

    // The active camera tagged "MainCamera", else the first active camera, or nothing.
    Camera* MainCamera() const;
    // The active, enabled virtual camera of highest priority; among equals the
    // one switched on last. Nothing when none is active.
    VirtualCamera* HighestPriority() const;
    std::vector<VirtualCamera*> VirtualCameras() const;

    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(VirtualCamera* c);
    void Remove(VirtualCamera* c);
    void Add(CameraBrain* b);
    void Remove(CameraBrain* b);
    void Add(CameraShake* s);
    void Remove(CameraShake* s);
    uint64_t NextActivation() { return ++_activations; }

    void OnCameraBrain() override;

private:
    std::vector<Ref<Camera>> _cameras;
    std::vector<Ref<VirtualCamera>> _virtualCameras;
    std::vector<Ref<CameraBrain>> _brains;
    std::vector<Ref<CameraShake>> _shakes;
    // The brains and shakes being updated in the camera phase.
    std::vector<Ref<CameraBrain>> _brainsNow;
    std::vector<Ref<CameraShake>> _shakesNow;
    uint64_t _activations = 0;
};

} // namespace engine
