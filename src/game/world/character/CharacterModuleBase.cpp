/*
 * Looks the owner up again at each Initialize; without a character on the object it stays null.
 */
#include "game/world/character/CharacterModuleBase.hpp"

#include "game/world/character/CharacterBehaviour.hpp"

namespace game {

void CharacterModuleBase::Initialize() {
    _owner = GetComponent<CharacterBehaviour>();
}

} // namespace game
