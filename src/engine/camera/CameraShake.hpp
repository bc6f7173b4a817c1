#pragma once
// Shakes its object's position for a moment: one of its presets, or a given
// setting. The offset swings through `vibrato` random points (from the
// world's seeded random numbers) that shrink towards the end, and is gone
// exactly when the shake ends. On a camera driven by a brain the offset is
// laid over where the brain puts it.
//
//   { "type": "CameraShake", "presets": [ { "duration": 0.3, "strength": 0.4, "vibrato": 12 } ] }
//
//   shake->Shake(0);
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

struct ShakePreset {
    float duration = 0.3f; // seconds
    float strength = 0.3f; // largest offset, world units
    int vibrato = 10;      // swings over the duration
    bool realTime = false; // real instead of game time
    template <class F> static void Describe(F& f) {
        f.Field("duration", &ShakePreset::duration)
            .Field("strength", &ShakePreset::strength)
            .Field("vibrato", &ShakePreset::vibrato)
            .Field("realTime", &ShakePreset::realTime);
    }
};

class CameraShake : public Component {
public:
    template <class F> static void Describe(F& f) { f.Field("presets", &CameraShake::_presets); }

    const std::vector<ShakePreset>& Presets() const { return _presets; }
    void SetPresets(std::vector<ShakePreset> presets) { _presets = std::move(presets); }

    // Plays preset `index`; an index without a preset is logged and ignored.
    void Shake(int index = 0);
    void Shake(const ShakePreset& preset);
    void StopShake();
    bool IsShaking() const { return _shaking; }
    Vec3 Offset() const { return _applied; }

    // The camera phase; called by the camera system after the brains.
    void UpdateShake();

    void OnActivate() override;
    void OnDeactivate() override;

private:
    Vec3 Sample(float t) const;

    std::vector<ShakePreset> _presets;
    ShakePreset _current;
    std::vector<Vec3> _points;
    bool _shaking = false;
    double _elapsed = 0;
    Vec3 _applied{0, 0, 0};
};

} // namespace engine
