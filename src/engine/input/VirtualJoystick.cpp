/*
 * Turns pointer drags into a two-axis value and falls back to the device's stick when no drag is
 * on. OnActivate registers a listener that feeds OnPointer, which keeps the drag state that Value
 * reads; OnDeactivate removes the listener and clears that state. Both kinds of input pass through
 * Shape for the dead zone and the unit limit.
 */
#include "engine/input/VirtualJoystick.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "engine/input/InputSystem.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(VirtualJoystick);

Vec2 VirtualJoystick::Value() const {
    if (_dragging) return _value;
    if (auto* input = GetWorld().FindService<InputSystem>()) return Shape(input->Stick());
    return Vec2(0);
}

Vec2 VirtualJoystick::Shape(Vec2 v) const {
    const float len = glm::length(v);
    // The negated test also catches NaN, which would slip past the other comparisons.
    if (!(len > 0) || len <= _deadZone) return Vec2(0);
    return len > 1 ? v / len : v;
}

bool VirtualJoystick::OnPointer(const PointerInput& e) {
    const float radius = _radius > 0 ? _radius : 1;
    const Vec2 position = e.position;
    switch (e.action) {
    case PointerAction::Press:
        if (!_floating && glm::length(position - _center) > radius) return false;
        _dragging = true;
        _origin = _floating ? position : _center;
        _value = Shape((position - _origin) / radius);
        return true;
    case PointerAction::Move:
        if (!_dragging) return false;
        // With radius 150 and dead zone 0.05, a point 75 pixels right of the origin gives (0.5,
        // 0).
        _value = Shape((position - _origin) / radius);
        return true;
    case PointerAction::Release:
        if (!_dragging) return false;
        _dragging = false;
        _value = Vec2(0);
        return true;
    }
    return false;
}

void VirtualJoystick::OnActivate() {
    auto& input = GetWorld().Service<InputSystem>();
    Ref<VirtualJoystick> self(this);
    _listener = input.AddPointerListener(
        [self](const PointerInput& e) {
            VirtualJoystick* j = self.Get();
            return j && j->OnPointer(e);
        },
        kListenerOrder);
}

void VirtualJoystick::OnDeactivate() {
    if (auto* input = GetWorld().FindService<InputSystem>()) input->RemovePointerListener(_listener);
    _listener = 0;
    // With the listener gone the release would not arrive, so a running drag ends here.
    _dragging = false;
    _value = Vec2(0);
}

} // namespace engine
