#pragma once
// The sprite of a building's icon (purchase pads, guide icons): a product's
// icon from the item catalogue or a sprite by name.
#include "engine/assets/Sprite.hpp"

namespace game {

struct BuildingIcon;

class BuildingIcons {
public:
    static engine::SpritePtr Resolve(const BuildingIcon& icon);
};

} // namespace game
