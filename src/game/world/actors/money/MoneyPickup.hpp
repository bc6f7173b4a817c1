#pragma once
// The collecting end of a money fly-in, shared by the money stack and the
// reward claim: each element that reaches the farmer adds to a running total
// shown in a "+{0}" bubble, and the total falls due for its credit once no
// element has arrived for CLAIM_DELAY seconds. The owners keep the total and
// the time since the last arrival in their own fields.
//
//   MoneyPickup::Arrive(amount, _pickingAmount, _pickingTimer, _bubbleMoney.Get());   // PickMoney
//   if (MoneyPickup::IsDue(_pickingAmount, _pickingTimer)) ClaimMoney();               // OnFrame
#include "engine/core/Component.hpp"

namespace game {

class MoneyPickup {
public:
    static constexpr float CLAIM_DELAY = 0.5f;

    // An element worth `amount` has arrived: the total grows, the wait starts
    // again, the bubble (when there is one) shows the total and pops, and the
    // device vibrates for 25 ms.
    static void Arrive(int amount, int& pickingAmount, float& pickingTimer, engine::Component* bubble);
    // The frame's time passes; true when money has arrived and nothing more for CLAIM_DELAY seconds.
    static bool IsDue(int pickingAmount, float& pickingTimer);
};

} // namespace game
