#pragma once
// A camera shake on the main camera (not used by the game).
#include "engine/camera/CameraShake.hpp"
#include "game/system/SingletonBehaviour.hpp"

namespace game {

class MainCamera : public SingletonBehaviour<MainCamera> {
public:
    // Plays shake preset 0 of the camera-shake component on this object.
    void Shake();

protected:
    void OnCreated() override;

private:
    engine::Ref<engine::CameraShake> _shake;
};

} // namespace game
