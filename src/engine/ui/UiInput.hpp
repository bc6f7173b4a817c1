#pragma once
// Routes the world's pointer input to its UI first: a press that lands on a
// raycast target belongs to the UI (and with it the moves and the release), so
// the joystick and other world listeners never see it.
namespace engine {
class World;

void ConnectInputToUi(World& world);

} // namespace engine
