#include "game/world/actors/money/MoneyPickup.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"

namespace game {

void MoneyPickup::Arrive(int amount, int& pickingAmount, float& pickingTimer, engine::Component* bubble) {
    pickingAmount += amount;
    pickingTimer = 0;
    if (IMoneyBubble* money = IItemBubbles::As<IMoneyBubble>(bubble)) {
        bubble->GetObject()->SetActive(true);
        money->SetPickingAmount(pickingAmount);
    }
    WorldFeedback::Vibrate(25);
}

bool MoneyPickup::IsDue(int pickingAmount, float& pickingTimer) {
    pickingTimer += engine::Time::DeltaTime();
    return pickingAmount > 0 && pickingTimer >= CLAIM_DELAY;
}

} // namespace game
