#pragma once
// One queued effect: the clip and its volume.
#include "engine/audio/AudioClip.hpp"

namespace game {

struct AudioData {
    engine::AudioClipPtr audioClip;
    float volume = 1;
};

} // namespace game
