/*
 * Turns trigger contacts on the object's box collider into player enter and exit calls. Starting
 * up records the box's size and centre and switches it on as a trigger; without a box it logs an
 * error and stops there. Contacts then pass through PlayerOf, which drops everything but the
 * player bound to the game manager.
 */
#include "game/world/building/InteractBeviour.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/world/manager/GameManager.hpp"

namespace game {

void InteractBeviour::OnStart() {
    Initialize();
}

void InteractBeviour::Initialize() {
    _boxCollider = GetComponent<engine::BoxCollider>();
    engine::BoxCollider* box = _boxCollider.Get();
    if (!box) {
        engine::Log::Error("[InteractBeviour] '" + GetObject()->Path() +
                           "' has no box collider: the zone stays inert");
        return;
    }
    _boxSize = box->Size();
    _boxCenter = box->Center();
    box->SetEnabled(true);
    box->SetTrigger(true);
}

PlayerBehaviour* InteractBeviour::PlayerOf(engine::Collider& other) {
    // The stage's player binds itself to the game manager when it is created,
    // so a collider tagged "Player" on the bound player's object is the player.
    engine::Object* o = other.GetObject();
    if (!o || !o->CompareTag("Player")) return nullptr;
    return o == GameManager::PlayerObject() ? GameManager::Player() : nullptr;
}

void InteractBeviour::OnContactEnter(engine::Collider& other) {
    if (PlayerBehaviour* player = PlayerOf(other)) {
        // Both fields are set before OnPlayerEnter is called, so that call already sees the
        // character and the flag.
        _player = GameManager::PlayerCharacter();
        _isPlayerEnter = true;
        OnPlayerEnter(player);
    }
}

void InteractBeviour::OnContactExit(engine::Collider& other) {
    if (PlayerBehaviour* player = PlayerOf(other)) {
        // Only the flag drops on exit; _player keeps the last character, so a non-null _player
        // does not mean someone is inside.
        _isPlayerEnter = false;
        OnPlayerExit(player);
    }
}

void InteractBeviour::OnPlayerEnter(PlayerBehaviour* player) {
    if (player && player == GameManager::Player()) _player = GameManager::PlayerCharacter();
    _isPlayerEnter = true;
}

void InteractBeviour::OnPlayerExit(PlayerBehaviour* /*player*/) {
    _isPlayerEnter = false;
}

} // namespace game
