#pragma once
// A joystick-driven vehicle: the joystick turned by the camera's heading moves
// the body at each physics step, the model turning toward where it drives.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/physics/RigidBody.hpp"

namespace game {

class CarBehaviour : public engine::Component {
public:
    float Speed = 5;

    template <class F> static void Describe(F& f) {
        f.Field("_camera", &CarBehaviour::_camera)
            .Field("_carModel", &CarBehaviour::_carModel)
            .Field("Speed", &CarBehaviour::Speed);
    }

    void OnCreated() override;
    void OnFixedStep() override;

private:
    engine::Ref<engine::Object> _camera;
    engine::Ref<engine::Object> _carModel;
    engine::Ref<engine::RigidBody> _rigidbody;
};

} // namespace game
