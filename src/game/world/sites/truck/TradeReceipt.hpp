#pragma once
// The trade receipt the truck opens once its orders are filled; the receipt
// popup implements it and the game's setup installs it (Upward.hpp). Until
// then the plain receipt answers: it pays the plain claim at once, twice the
// total of the goods' prices.
//
//   Upward<ITradeReceipt>(world).Open(orders, [](int amount) { ... pay amount ... });
#include <functional>
#include <vector>

#include "game/world/sites/counter/ItemRequirement.hpp"

namespace game {

class ITradeReceipt {
public:
    virtual ~ITradeReceipt() = default;
    // Shows the deal; calls `onClaim` with the payment when the player claims.
    virtual void Open(const std::vector<ItemRequirement>& orders, std::function<void(int)> onClaim);

    // Twice the total of the goods' prices.
    static int PlainClaim(const std::vector<ItemRequirement>& orders);
};

} // namespace game
