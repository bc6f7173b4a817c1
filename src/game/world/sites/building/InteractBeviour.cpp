/*
 * Turns the object's box collider into a trigger on start and passes contacts on as player
 * arrivals and departures. PlayerOf drops other contacts before any state changes. The contact
 * handlers set the inside flag before they call the virtual hooks, so the flag is right even in an
 * override that skips the base.
 */
#include "game/world/sites/building/InteractBeviour.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"

namespace game {

void InteractBeviour::OnStart() {
    Initialize();
}

void InteractBeviour::Initialize() {
    _boxCollider = GetComponent<engine::BoxCollider>();
    engine::BoxCollider* box = _boxCollider.Get();
    // Without a collider the recorded size and centre keep their zero defaults.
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
    engine::Object* o = other.GetObject();
    if (!o || !o->CompareTag("Player")) return nullptr;
    return o->GetComponent<PlayerBehaviour>();
}

void InteractBeviour::OnContactEnter(engine::Collider& other) {
    if (PlayerBehaviour* player = PlayerOf(other)) {
        _player = player;
        _isPlayerEnter = true;
        OnPlayerEnter(player);
    }
}

void InteractBeviour::OnContactExit(engine::Collider& other) {
    if (PlayerBehaviour* player = PlayerOf(other)) {
        _isPlayerEnter = false;
        OnPlayerExit(player);
    }
}

// Sets the state again so that a direct call, without a contact, has the same effect; a null
// player keeps the earlier one.
void InteractBeviour::OnPlayerEnter(PlayerBehaviour* player) {
    if (player) _player = player;
    _isPlayerEnter = true;
}

// _player is left set, so GetPlayer still returns the last visitor after the exit.
void InteractBeviour::OnPlayerExit(PlayerBehaviour* /*player*/) {
    _isPlayerEnter = false;
}

} // namespace game
