/*
 * Supplies the fallback payment, which claims at once without showing anything.
 */
#include "game/world/sites/truck/TradeReceipt.hpp"

#include <algorithm>
#include <cstdint>

namespace game {

int ITradeReceipt::PlainClaim(const std::vector<ItemRequirement>& orders) {
    int64_t total = 0;
    for (const ItemRequirement& order : orders)
        total += order.GetTotalPrice();
    // Summed in 64 bits, then held within int: orders of 30 and 20 pay 100.
    return static_cast<int>(std::clamp<int64_t>(total * 2, 0, INT32_MAX));
}

void ITradeReceipt::Open(const std::vector<ItemRequirement>& orders, std::function<void(int)> onClaim) {
    if (onClaim) onClaim(PlainClaim(orders));
}

} // namespace game
