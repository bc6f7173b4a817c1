#pragma once
// Base of the small components that each add one ability to a character
// (animation, movement, carrying). The character collects them in component
// order and initialises them; Initialize may run again when a pooled NPC
// comes back.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace game {

class CharacterBehaviour;

class CharacterModuleBase : public engine::Component {
public:
    // Binds the module to the character on the same object.
    virtual void Initialize();
    CharacterBehaviour* Owner() const { return _owner.Get(); }

protected:
    engine::Ref<CharacterBehaviour> _owner;
};

} // namespace game
