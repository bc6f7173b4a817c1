/*
 * Lays a fading random offset over the object's position and takes it off again. Shake rolls the
 * points and resets the clock, and UpdateShake samples them in the camera phase. _applied holds
 * the offset now contained in the position, so that it can be subtracted before the next one is
 * added.
 */
#include "engine/camera/CameraShake.hpp"

#include <cmath>

#include "engine/camera/CameraBrain.hpp"
#include "engine/camera/CameraSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(CameraShake);

void CameraShake::Shake(int index) {
    if (index < 0 || index >= static_cast<int>(_presets.size())) {
        Log::Warning("camera shake on '" + GetObject()->Path() + "': no preset " + std::to_string(index));
        return;
    }
    Shake(_presets[static_cast<size_t>(index)]);
}

void CameraShake::Shake(const ShakePreset& preset) {
    _current = preset;
    const int n = preset.vibrato < 1 ? 1 : preset.vibrato;
    RandomSource& random = GetWorld().GetRandom();
    // The first and last points stay zero, so the path leaves from rest and returns to it: 10
    // swings make 12 points and 11 stretches between them.
    _points.assign(static_cast<size_t>(n) + 2, Vec3(0));
    for (int i = 1; i <= n; ++i) {
        // With n = 4 the points are scaled by 1, 0.75, 0.5 and 0.25.
        const float fade = 1.0f - static_cast<float>(i - 1) / static_cast<float>(n);
        _points[static_cast<size_t>(i)] = random.InsideUnitSphere() * preset.strength * fade;
    }
    _elapsed = 0;
    _shaking = preset.duration > 0;
}

void CameraShake::StopShake() {
    if (!_shaking && _applied == Vec3(0)) return;
    _shaking = false;
    Transform& t = GetTransform();
    t.SetPosition(t.Position() - _applied);
    _applied = Vec3(0);
}

Vec3 CameraShake::Sample(float t) const {
    if (_points.size() < 2 || t <= 0 || t >= 1) return Vec3(0);
    // With 12 points, t = 0.5 gives 5.5: halfway between points 5 and 6.
    const float at = t * static_cast<float>(_points.size() - 1);
    const auto i = static_cast<size_t>(at);
    if (i + 1 >= _points.size()) return Vec3(0);
    const float f = at - static_cast<float>(i);
    return _points[i] + (_points[i + 1] - _points[i]) * f;
}

void CameraShake::UpdateShake() {
    // A preset without a duration, started over a running shake, leaves _shaking false while an
    // offset is still applied; this update then has to take it off.
    if (!_shaking && _applied == Vec3(0)) return;
    Transform& t = GetTransform();
    // A brain that moved the camera this frame has already dropped the old offset.
    auto* brain = GetComponent<CameraBrain>();
    const bool fresh = brain && brain->LastMoveFrame() == GetWorld().FrameCount();
    const Vec3 base = fresh ? t.Position() : t.Position() - _applied;
    Vec3 offset(0);
    if (_shaking) {
        const TimeState& time = GetWorld().GetTime();
        _elapsed += _current.realTime ? time.unscaledDeltaTime : time.deltaTime;
        if (_elapsed >= _current.duration)
            _shaking = false;
        else
            offset = Sample(static_cast<float>(_elapsed / _current.duration));
    }
    t.SetPosition(base + offset);
    _applied = offset;
}

void CameraShake::OnActivate() {
    GetWorld().Service<CameraSystem>().Add(this);
}

void CameraShake::OnDeactivate() {
    StopShake();
    if (auto* system = GetWorld().FindService<CameraSystem>()) system->Remove(this);
}

} // namespace engine
