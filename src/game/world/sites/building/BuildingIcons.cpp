#include "game/world/sites/building/BuildingIcons.hpp"

#include "game/specdata/SpecItem.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"

namespace game {

engine::SpritePtr BuildingIcons::Resolve(const BuildingIcon& icon) {
    switch (icon.source) {
    case BuildingIcon::Source::Sprite:
        return WorldFeedback::GetSprite(icon.spriteName);
    case BuildingIcon::Source::Item:
        // The product's icon, by the sprite name its item row gives.
        if (const SpecItem* item = SpecItem::Find(icon.itemId))
            return WorldFeedback::GetSprite(item->iconKey);
        return nullptr;
    }
    return nullptr;
}

} // namespace game
