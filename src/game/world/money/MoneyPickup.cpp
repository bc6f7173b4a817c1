/*
 * Shared bookkeeping for money flying to a collector: the caller keeps the running sum and timer
 * and passes them in.
 */
#include "game/world/money/MoneyPickup.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "game/ui/bubble/UIGame_Bubble_Money.hpp"
#include "game/world/feedback/WorldFeedback.hpp"

namespace game {

void MoneyPickup::Arrive(int amount, int& pickingAmount, float& pickingTimer, UIGame_Bubble_Money* bubble) {
    pickingAmount += amount;
    // Each arrival restarts the delay, so the claim falls due only after CLAIM_DELAY seconds
    // without another.
    pickingTimer = 0;
    if (bubble) {
        bubble->GetObject()->SetActive(true);
        bubble->SetPickingAmount(pickingAmount);
    }
    WorldFeedback::Vibrate(25);
}

bool MoneyPickup::IsDue(int pickingAmount, float& pickingTimer) {
    pickingTimer += engine::Time::DeltaTime();
    return pickingAmount > 0 && pickingTimer >= CLAIM_DELAY;
}

} // namespace game
