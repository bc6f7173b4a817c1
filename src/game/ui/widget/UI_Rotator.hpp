#pragma once
// Turns its object about its own z axis, Speed degrees per second of game time.
#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"

namespace game {

class UI_Rotator : public engine::Component {
public:
    float Speed = 0;
    void OnFrame() override;
    template <class F> static void Describe(F& f) { f.Field("Speed", &UI_Rotator::Speed); }
};

} // namespace game
