#pragma once
// Clips everything below its object to the object's rectangle, for drawing
// and for the pointer: a part of a child outside the mask is neither drawn
// nor hit. Scroll views put one on their viewport.
//
//   { "type": "RectMask" }
#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"

namespace engine {

class RectMask : public Component {
public:
    template <class F> static void Describe(F&) {}
};

} // namespace engine
