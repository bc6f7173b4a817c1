/*
 * Adds Speed times the frame's delta time to the local z angle: 90 over 0.02 s adds 1.8 degrees.
 */
#include "game/ui/widget/UI_Rotator.hpp"

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UI_Rotator);

void UI_Rotator::OnFrame() {
    engine::Transform& t = GetTransform();
    engine::Vec3 euler = t.LocalEulerAngles();
    euler.z += Speed * GetWorld().GetTime().deltaTime;
    t.SetLocalEulerAngles(euler);
}

} // namespace game
