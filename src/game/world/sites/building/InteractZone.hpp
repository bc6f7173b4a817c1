#pragma once
// A zone whose object grows to 1.2 while the player stands in it, and
// shrinks back to 1 when the player leaves (0.2 s, OutQuart each way).
#include "engine/tween/Tween.hpp"
#include "game/world/sites/building/InteractBeviour.hpp"

namespace game {

class InteractZone : public InteractBeviour {
public:
    void OnPlayerEnter(PlayerBehaviour* player) override;
    void OnPlayerExit(PlayerBehaviour* player) override;

private:
    void ScaleTo(float scale);
    engine::TweenPtr _scaleTween;
};

} // namespace game
