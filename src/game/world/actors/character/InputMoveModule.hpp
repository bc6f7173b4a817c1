#pragma once
// Joystick movement of the farmer: the joystick's axes laid on the ground in
// world axes (x to x, y to z); a tilt whose squared length is 0.1 or less, or
// a locked joystick, stops the farmer at once.
#include "engine/core/Registry.hpp"
#include "game/world/actors/character/MovementModule.hpp"

namespace game {

class InputMoveModule : public MovementModule {
public:
    void OnFrame() override;
};

} // namespace game
