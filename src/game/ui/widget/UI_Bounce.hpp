#pragma once
// A breathing scale: whenever switched on it starts at scale 1 and grows to
// 1.1 and back without end, one way taking 0.6 to 0.9 s (drawn at that moment).
#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"

namespace game {

class UI_Bounce : public engine::Component {
public:
    void OnActivate() override;
    template <class F> static void Describe(F&) {}
};

} // namespace game
