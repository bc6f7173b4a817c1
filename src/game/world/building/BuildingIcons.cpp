#include "game/world/building/BuildingIcons.hpp"

#include "game/userdata/UserBuilding.hpp"
#include "game/world/hooks/WorldFeedback.hpp"

namespace game {

engine::SpritePtr BuildingIcons::Resolve(const BuildingIcon& icon) {
    switch (icon.source) {
    case BuildingIcon::Source::Sprite:
        return WorldFeedback::GetSprite(icon.spriteName);
    case BuildingIcon::Source::Item:
        // Product icons come from the item catalogue, which is not part of the build yet.
        return nullptr;
    }
    return nullptr;
}

} // namespace game
