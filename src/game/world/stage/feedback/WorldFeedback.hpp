#pragma once
// The world's effect sounds, music, device vibrations and sprites by name, in
// one place: they reach the system object's sound manager and asset handler
// and the vibration when a system object exists, and do nothing (find
// nothing) otherwise, so world objects run in unit tests without one and
// never make a bare system object of their own.
//
//   WorldFeedback::PlaySound("SFX_Match_Pop_3", 0.5f);
//   WorldFeedback::Vibrate(25);
#include <cstdint>
#include <string_view>

#include "engine/assets/Sprite.hpp"
#include "game/system/IEventListener.hpp"

namespace game {

class WorldFeedback {
public:
    // An effect clip by name at a volume factor (the sound manager checks the effects option).
    static void PlaySound(std::string_view clipName, float volume);
    // Starts the background music by clip name.
    static void PlayBackground(std::string_view clipName, bool loop);
    // The device vibrates (when the haptic option is on).
    static void Vibrate(int64_t milliseconds);
    // Raises an event on the event bus.
    static void Notify(EVENT_TYPE eventType, const EventMessage& msg = {});
    // A sprite by name from the scene's atlases, or nothing.
    static engine::SpritePtr GetSprite(std::string_view spriteName);
};

} // namespace game
