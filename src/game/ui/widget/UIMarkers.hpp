#pragma once
// Marker components without behaviour that scene objects carry: a red
// notification dot and a loading indicator.
#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"

namespace game {

class UIRedDot : public engine::Component {
public:
    template <class F> static void Describe(F&) {}
};

class UISystem_Loading : public engine::Component {
public:
    template <class F> static void Describe(F&) {}
};

} // namespace game
