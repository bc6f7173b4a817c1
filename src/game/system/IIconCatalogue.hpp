#pragma once
// The asset handler's icon lookups in catalogues above the core framework
// (the currency catalogue, the parameter table), with enumeration values as
// integers. The game's setup installs the real lookups (Upward.hpp); by
// default nothing is found.
#include <string>

#include "engine/assets/Sprite.hpp"

namespace game {

class IIconCatalogue {
public:
    virtual ~IIconCatalogue() = default;
    // The icon of a currency in the currency catalogue.
    virtual engine::SpritePtr CurrencyIcon(int /*currencyType*/) { return engine::SpritePtr(); }
    // The sprite name (iconKey) of a parameter's table row; empty when there is none.
    virtual std::string ParameterIconKey(int /*parameterType*/) { return std::string(); }
};

} // namespace game
