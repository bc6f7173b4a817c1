#pragma once
// The board over a factory: input and product icons, the placed count and the
// production bar. The board widget implements it; a factory without one runs
// the same, it just shows nothing.
#include "game/specdata/SpecEnums.hpp"

namespace game {

class IFactoryBoard {
public:
    virtual ~IFactoryBoard() = default;
    // Input and product kinds, inputs per cycle and products per cycle.
    virtual void Initialize(ITEM_TYPE input, ITEM_TYPE product, int requireAmount, int productAmount) = 0;
    // The inputs handed over and not yet used.
    virtual void Place(int placedAmount) = 0;
    // The production bar runs for `duration` seconds.
    virtual void StartProgress(float duration) = 0;
};

} // namespace game
