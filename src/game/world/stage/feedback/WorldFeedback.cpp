/*
 * Passes requests from world objects to the system services. Sound, vibration and sprite calls
 * first check that a system object exists; events are forwarded without that check.
 */
#include "game/world/stage/feedback/WorldFeedback.hpp"

#include "game/system/AssetHandler.hpp"
#include "game/system/EventManager.hpp"
#include "game/system/SoundManager.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/Vibration.hpp"

namespace game {

namespace {
// InstanceIfAny comes first, so SystemManager::Sound() is reached only when a system object
// exists. Both sound calls do nothing on a null result.
SoundManager* Sound() {
    SystemManager* system = SystemManager::InstanceIfAny();
    return system ? SystemManager::Sound() : nullptr;
}
} // namespace

void WorldFeedback::Notify(EVENT_TYPE eventType, const EventMessage& msg) {
    SystemManager::Notify(eventType, msg);
}

void WorldFeedback::PlaySound(std::string_view clipName, float volume) {
    if (SoundManager* sound = Sound()) sound->PlaySound(clipName, volume);
}

void WorldFeedback::PlayBackground(std::string_view clipName, bool loop) {
    if (SoundManager* sound = Sound()) sound->PlayBackground(clipName, loop);
}

void WorldFeedback::Vibrate(int64_t milliseconds) {
    if (SystemManager::InstanceIfAny()) Vibration::Vibrate(milliseconds);
}

// Null when either the system object or its asset handler is absent, so callers must allow for a
// missing sprite.
engine::SpritePtr WorldFeedback::GetSprite(std::string_view spriteName) {
    if (!SystemManager::InstanceIfAny()) return nullptr;
    AssetHandler* assets = SystemManager::Asset();
    return assets ? assets->GetSprite(spriteName) : nullptr;
}

} // namespace game
