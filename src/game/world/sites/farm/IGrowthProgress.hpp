#pragma once
// A field's growth bar: any component of the field's indicator object that
// implements this (default: no bar).
namespace game {

// A bar that runs for `duration` seconds, showing the time left when `showTime`.
class IGrowthProgress {
public:
    virtual ~IGrowthProgress() = default;
    virtual void Initialize(float duration, bool showTime) = 0;
};

} // namespace game
