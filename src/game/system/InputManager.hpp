#pragma once
// The joystick as a movement vector (x, 0, y), refreshed every frame, and the
// lock that build sequences and camera looks hold. The lock does not clear
// the vector: readers ask IsMovementInput first.
#include "engine/core/Component.hpp"
#include "engine/input/VirtualJoystick.hpp"
#include "engine/math/Math.hpp"

namespace game {

class InputManager : public engine::Component {
public:
    static constexpr float MOVEMENT_THRESHOLD = 0.1f; // squared length

    engine::Ref<engine::VirtualJoystick> JoyStick;
    engine::Vec3 MovementInput{0, 0, 0};
    bool IsLocked = false;

    // Not locked and tilted beyond the threshold.
    bool IsMovementInput() const;
    void SetLockJoyStick(bool lockJoyStick) { IsLocked = lockJoyStick; }
    // Reads the joystick now (also done every frame).
    void Refresh();

    template <class F> static void Describe(F& f) { f.Field("JoyStick", &InputManager::JoyStick); }

protected:
    void OnFrame() override { Refresh(); }
};

} // namespace game
