#pragma once
// Puts its object (the main camera) where the live virtual camera wants it,
// once per frame in the camera phase (after the after-frame hooks). When the
// live camera changes, it blends from where it last put the camera to the
// new one over `blendTime` seconds with `blendEase`, or cuts when the time is
// 0 or nothing was live before. Blends run in game time unless
// `ignoreTimeScale` is set. A switched-off brain leaves the camera alone.
//
//   { "type": "CameraBrain", "blendTime": 1.2, "blendEase": "InOutSine" }
//
//   brain->LiveCamera(); brain->IsBlending();
#include <cstdint>

#include "engine/camera/VirtualCamera.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

class Camera;

class CameraBrain : public Component {
public:
    template <class F> static void Describe(F& f) {
        f.Field("blendTime", &CameraBrain::_blendTime)
            .Field("blendEase", &CameraBrain::_blendEase)
            .Field("ignoreTimeScale", &CameraBrain::_ignoreTimeScale);
    }

    float BlendTime() const { return _blendTime; }
    void SetBlendTime(float seconds) { _blendTime = seconds; }
    Ease BlendEase() const { return _blendEase; }
    void SetBlendEase(Ease ease) { _blendEase = ease; }
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }

    VirtualCamera* LiveCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    // 0..1 through the running blend (1 when not blending).
    float BlendProgress() const;
    // The state it last gave the camera.
    const CameraState& Output() const { return _output; }
    // The frame it last moved the camera in.
    int64_t LastMoveFrame() const { return _lastMoveFrame; }

    // The camera phase; called by the camera system.
    void UpdateBrain();

    void OnActivate() override;
    void OnDeactivate() override;

private:
    void Apply(const CameraState& s);

    float _blendTime = 1;
    Ease _blendEase = Ease::InOutSine;
    bool _ignoreTimeScale = false;

    Ref<VirtualCamera> _live;
    bool _blending = false;
    double _blendElapsed = 0;
    CameraState _blendFrom;
    CameraState _output;
    bool _hasOutput = false;
    int64_t _lastMoveFrame = -1;
    Ref<Camera> _camera;
};

} // namespace engine
