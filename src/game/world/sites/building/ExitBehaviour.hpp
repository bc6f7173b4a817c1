#pragma once
// The exit building's zone: entering it resets the MONEY balance to 200,
// opens the next stage's record and starts the stage travel popup to it.
#include "game/world/sites/building/InteractBeviour.hpp"

namespace game {

class ExitBehaviour : public InteractBeviour {
public:
    // The stage this exit leads to.
    int NextStageID = 0;

    void OnPlayerEnter(PlayerBehaviour* player) override;

    template <class F> static void Describe(F& f) { f.Field("NextStageID", &ExitBehaviour::NextStageID); }
};

} // namespace game
