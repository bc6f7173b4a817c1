/*
 * Adds up landed money and decides when the sum is due, working on the caller's total and timer by
 * reference. Arrive restarts the timer and IsDue advances it, so IsDue must be called once a
 * frame.
 */
#include "game/world/actors/money/MoneyPickup.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"

namespace game {

void MoneyPickup::Arrive(int amount, int& pickingAmount, float& pickingTimer, engine::Component* bubble) {
    // Held to the 32-bit range: the sum is credited to a 32-bit wallet.
    pickingAmount = static_cast<int>(
        std::clamp<int64_t>(int64_t{pickingAmount} + amount, 0, std::numeric_limits<int32_t>::max()));
    pickingTimer = 0;
    if (IMoneyBubble* money = IItemBubbles::As<IMoneyBubble>(bubble)) {
        bubble->GetObject()->SetActive(true);
        money->SetPickingAmount(pickingAmount);
    }
    WorldFeedback::Vibrate(25);
}

bool MoneyPickup::IsDue(int pickingAmount, float& pickingTimer) {
    // Time also runs while the total is 0, which does no harm because the next arrival sets it
    // back.
    pickingTimer += engine::Time::DeltaTime();
    return pickingAmount > 0 && pickingTimer >= CLAIM_DELAY;
}

} // namespace game
