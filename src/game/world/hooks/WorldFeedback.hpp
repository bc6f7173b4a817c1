#pragma once
// The world's effect sounds, device vibrations and sprites by name, in one
// place: they reach the system object's sound manager, the vibration and the
// asset handler when those are present, and do nothing (find nothing)
// otherwise, so world code runs headless in unit tests without them.
//
//   WorldFeedback::PlaySound("SFX_Match_Pop_3", 0.5f);
//   WorldFeedback::Vibrate(25);
#include <cstdint>
#include <string_view>

#include "engine/assets/Sprite.hpp"

namespace game {

class WorldFeedback {
public:
    // An effect clip by name at a volume factor, when effects are on.
    static void PlaySound(std::string_view clipName, float volume);
    // The device vibrates, when the haptic option is on.
    static void Vibrate(int64_t milliseconds);
    // A sprite by name from the scene's atlases, or nothing.
    static engine::SpritePtr GetSprite(std::string_view spriteName);
};

} // namespace game
