#pragma once
// Base of every trigger zone the player walks into: purchase and upgrade
// pads, stacks, the counter, the money stack, the truck, plants, pickups and
// the exit. On its first frame the zone takes the box collider of its object
// and makes it a trigger. Only a collider tagged "Player" that carries a
// PlayerBehaviour counts: its arrival calls OnPlayerEnter, its departure
// OnPlayerExit. Workers and customers never trigger zones; they call the
// zones' operations themselves.
//
// Overrides of OnPlayerEnter/OnPlayerExit call the base first (it keeps the
// player and the inside flag), unless they mean to ignore the player.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/math/Math.hpp"

namespace engine {
class BoxCollider;
class Collider;
} // namespace engine

namespace game {

class CharacterBehaviour;
class PlayerBehaviour;

class InteractBeviour : public engine::Component {
public:
    virtual void OnPlayerEnter(PlayerBehaviour* player);
    virtual void OnPlayerExit(PlayerBehaviour* player);
    // Takes the object's box collider, records its size and centre, enables
    // it and makes it a trigger.
    virtual void Initialize();

    bool IsPlayerEnter() const { return _isPlayerEnter; }
    // The character that last entered, or nothing.
    CharacterBehaviour* GetPlayer() const { return _player.Get(); }
    engine::BoxCollider* GetBoxCollider() const { return _boxCollider.Get(); }
    const engine::Vec3& BoxSize() const { return _boxSize; }
    const engine::Vec3& BoxCenter() const { return _boxCenter; }

protected:
    void OnStart() override;
    void OnContactEnter(engine::Collider& other) override;
    void OnContactExit(engine::Collider& other) override;

    engine::Ref<CharacterBehaviour> _player;
    bool _isPlayerEnter = false;
    engine::Ref<engine::BoxCollider> _boxCollider;
    engine::Vec3 _boxSize{0, 0, 0};
    engine::Vec3 _boxCenter{0, 0, 0};

private:
    // The player behind a contact: tagged "Player" and carrying a PlayerBehaviour.
    static PlayerBehaviour* PlayerOf(engine::Collider& other);
};

} // namespace game
