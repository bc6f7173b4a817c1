/*
 * Turns the indicator about the vertical axis to face a target kept by reference. StartIndicator
 * and StopIndicator switch its object on and off, and the frame step switches it off by itself
 * once the target is gone.
 */
#include "game/world/actors/character/PlayerQuestIndicator.hpp"

#include <cmath>

#include "engine/core/Object.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayerQuestIndicator);

void PlayerQuestIndicator::StartIndicator(engine::Transform* target) {
    _target = target ? target->GetObject() : nullptr;
    GetObject()->SetActive(true);
}

void PlayerQuestIndicator::StopIndicator() {
    GetObject()->SetActive(false);
}

void PlayerQuestIndicator::OnAfterFrame() {
    engine::Object* target = _target.Get();
    if (!target) {
        GetObject()->SetActive(false);
        return;
    }
    engine::Transform& tr = GetTransform();
    const engine::Vec3 d = target->GetTransform().Position() - tr.Position();
    // Measured from +z toward +x: an offset of (1, 0, 0) gives 90, and (-1, 0, 0) gives -90,
    // wrapped to 270.
    float heading = std::atan2(d.x, d.z) * engine::math::kRad2Deg;
    if (heading < 0) heading += 360;
    tr.SetEulerAngles({0, heading, 0});
    if (engine::Object* arrow = _goIndicator.Get()) arrow->SetActive(glm::dot(d, d) > 5.0f);
}

} // namespace game
