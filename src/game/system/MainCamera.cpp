/*
 * Finds the shake component once at creation; shaking does nothing when there is none.
 */
#include "game/system/MainCamera.hpp"

#include "engine/core/Registry.hpp"

namespace game {

void MainCamera::OnCreated() {
    SingletonBehaviour::OnCreated();
    _shake = GetComponent<engine::CameraShake>();
}

void MainCamera::Shake() {
    if (engine::CameraShake* shake = _shake.Get()) shake->Shake(0);
}

ENGINE_REGISTER_COMPONENT(MainCamera);

} // namespace game
