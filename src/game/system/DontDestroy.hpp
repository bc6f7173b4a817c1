#pragma once
// Keeps its object (and the object's whole root) alive across scene loads.
#include "engine/core/Component.hpp"

namespace game {

class DontDestroy : public engine::Component {
protected:
    void OnCreated() override;
};

} // namespace game
