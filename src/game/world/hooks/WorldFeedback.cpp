#include "game/world/hooks/WorldFeedback.hpp"

namespace game {

// The sound manager, the vibration and the asset handler are not part of the
// build yet; until they are, effects and vibrations are silent and no sprite
// is found.
void WorldFeedback::PlaySound(std::string_view /*clipName*/, float /*volume*/) {}

void WorldFeedback::Vibrate(int64_t /*milliseconds*/) {}

engine::SpritePtr WorldFeedback::GetSprite(std::string_view /*spriteName*/) {
    return nullptr;
}

} // namespace game
