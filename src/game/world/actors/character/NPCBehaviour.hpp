#pragma once
// Base of computer-driven characters: walks by navigation to a point and
// reports its arrival (within 1.0 units, tested every 0.1 s). A new move
// replaces the previous one, whose callback is then never called.
//
//   npc->SetMovePosition(slot, [this] { OnArrived(); });
#include <cstdint>
#include <functional>

#include "engine/core/Routine.hpp"
#include "engine/math/Math.hpp"
#include "game/world/actors/character/CharacterBehaviour.hpp"

namespace game {

class NPCBehaviour : public CharacterBehaviour {
public:
    static constexpr float ARRIVE_DISTANCE = 1.0f;
    static constexpr float ARRIVE_CHECK_INTERVAL = 0.1f;

    // Switches the object's navigation obstacle off, then the base set-up.
    void Initialize() override;
    // Turns toward the agent's steering target; overrides call it first.
    void OnFrame() override;
    void SetMovePosition(const engine::Vec3& position, std::function<void()> onArrive = nullptr);
    // An arrival check is running.
    bool IsMoving() const;

private:
    engine::Routine CheckArrive(engine::Vec3 position, std::function<void()> onArrive, uint64_t serial);
    engine::RoutineHandle _arriveRoutine;
    uint64_t _moveSerial = 0; // tells a move from the one that replaced it
    // The last turn worked out, by what it was worked out from: a character
    // that stands facing its target turns the same way each frame. The
    // rotation facing the target depends on the heading alone, so a character
    // walking straight at its target keeps it while its distance shrinks.
    struct Turn {
        engine::Vec3 heading{0};
        engine::Quat look{1, 0, 0, 0};
        engine::Quat from{1, 0, 0, 0};
        float t = -1;
        engine::Quat result{1, 0, 0, 0};
        // The local rotation that setting `result` gave it, set at the top level.
        bool setValid = false;
        engine::Quat set{1, 0, 0, 0};
    } _turn;
};

} // namespace game
