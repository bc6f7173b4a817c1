/*
 * Drives the object and its camera to the state of the virtual camera that CameraSystem ranks
 * highest, at once or through a timed blend. UpdateBrain resets the blend values when that camera
 * changes and passes one CameraState to Apply. Apply also stores it in _output, the pose the next
 * blend starts from.
 */
#include "engine/camera/CameraBrain.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/camera/CameraSystem.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(CameraBrain);

float CameraBrain::BlendProgress() const {
    if (!_blending || _blendTime <= 0) return 1;
    return static_cast<float>(_blendElapsed / _blendTime);
}

void CameraBrain::Apply(const CameraState& s) {
    Transform& t = GetTransform();
    t.SetPosition(s.position);
    t.SetRotation(s.rotation);
    // The first camera of the object, kept while it lives: cameras added
    // later come after it.
    Camera* cam = _camera.Get();
    if (!cam || cam->IsDestroyed()) {
        cam = GetComponent<Camera>();
        _camera = cam;
    }
    if (cam) cam->SetFieldOfView(s.fieldOfView);
    _output = s;
    _hasOutput = true;
    _lastMoveFrame = GetWorld().FrameCount();
}

void CameraBrain::UpdateBrain() {
    World& world = GetWorld();
    VirtualCamera* best = world.Service<CameraSystem>().HighestPriority();
    if (best != _live.Get()) {
        const bool canBlend = _hasOutput && _blendTime > 0 && best;
        _blending = canBlend;
        _blendElapsed = 0;
        // A change in the middle of a blend starts from the mixed pose last applied, not from the
        // old camera's own pose, so the view does not jump.
        if (canBlend) _blendFrom = _output;
        _live = best;
    }
    if (!best) return;
    const CameraState target = best->UpdateState();
    if (!_blending) {
        Apply(target);
        return;
    }
    const TimeState& time = world.GetTime();
    // The update that starts a blend already counts its frame: with a 1.2 second blend and a 0.3
    // second frame, the first mix is at 0.25 before easing.
    _blendElapsed += _ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    if (_blendElapsed >= _blendTime) {
        _blending = false;
        Apply(target);
        return;
    }
    Apply(LerpCameraState(_blendFrom, target,
                          EaseValue(_blendEase, static_cast<float>(_blendElapsed / _blendTime))));
}

void CameraBrain::OnActivate() {
    GetWorld().Service<CameraSystem>().Add(this);
}

void CameraBrain::OnDeactivate() {
    if (auto* system = GetWorld().FindService<CameraSystem>()) system->Remove(this);
}

} // namespace engine
