#pragma once
// Saves the game between the save points, so a kill, a crash or a power cut
// loses at most the last kInterval seconds of play: every kInterval seconds
// (real time, whatever the time scale) the player data and the world slots
// of the stage are saved together, when either has changed since it was
// last written. Lives on the game manager's object.
#include "engine/core/Component.hpp"

namespace game {

class AutoSave : public engine::Component {
public:
    static constexpr float kInterval = 30.0f;

    void OnFrame() override;

private:
    float _sinceCheck = 0;
};

} // namespace game
