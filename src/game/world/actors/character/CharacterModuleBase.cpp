/*
 * Looks up the character on the module's own object for Owner() to return.
 */
#include "game/world/actors/character/CharacterModuleBase.hpp"

#include "game/world/actors/character/CharacterBehaviour.hpp"

namespace game {

void CharacterModuleBase::Initialize() {
    _owner = GetComponent<CharacterBehaviour>();
}

} // namespace game
