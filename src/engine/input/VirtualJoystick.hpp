#pragma once
// The on-screen joystick: a press that nothing above it took (the UI listens
// first) starts a drag; the drag's offset from where it started, divided by
// `radius` pixels and clamped to unit length, is the two-axis value, back to
// zero on release. A fixed joystick (`floating` off) takes only presses within
// `radius` of `center` and measures from there. While not dragged, the value
// is the input device's own stick (keys, a gamepad, or a test script).
//
//   { "type": "VirtualJoystick", "radius": 150, "deadZone": 0.05 }
//
//   Vec2 v = joystick->Value();   // x right, y up, each in [-1, 1]
#include "engine/core/Component.hpp"
#include "engine/input/IInputSource.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class VirtualJoystick : public Component {
public:
    template <class F> static void Describe(F& f) {
        f.Field("radius", &VirtualJoystick::_radius)
            .Field("deadZone", &VirtualJoystick::_deadZone)
            .Field("floating", &VirtualJoystick::_floating)
            .Field("center", &VirtualJoystick::_center);
    }

    // Order of its pointer listener: after the UI's.
    static constexpr int kListenerOrder = 100;

    Vec2 Value() const;
    bool IsDragging() const { return _dragging; }
    // Where the current drag measures from (screen pixels).
    Vec2 Origin() const { return _origin; }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    void SetDeadZone(float deadZone) { _deadZone = deadZone; }
    void SetFloating(bool floating) { _floating = floating; }
    void SetCenter(Vec2 center) { _center = center; }

    void OnActivate() override;
    void OnDeactivate() override;

private:
    bool OnPointer(const PointerInput& e);
    Vec2 Shape(Vec2 offset) const;

    float _radius = 150;
    float _deadZone = 0;
    bool _floating = true;
    Vec2 _center{0};
    bool _dragging = false;
    Vec2 _origin{0};
    Vec2 _value{0};
    int _listener = 0;
};

} // namespace engine
