#pragma once
// Rewards of shop packages and other sources: an ad removal, a buff, money
// scaled by the stage's income, or another currency. The game itself grants
// none yet; the shop's purchases will.
//
//   RewardManager::TryClaimReward(Reward{REWARD_TYPE::CASH, 10}, false);   // 10 x the income value
#include <vector>

#include "game/specdata/SpecEnums.hpp"

namespace game {

struct Reward {
    REWARD_TYPE RewardType = REWARD_TYPE::CASH;
    // A count, a multiplier or minutes, by type.
    int Amount = 0;
};

class RewardManager {
public:
    // Grants each reward in order; `showRewardPopup` has no effect.
    static void TryClaimReward(const std::vector<Reward>& rewards, bool showRewardPopup);
    static void TryClaimReward(const Reward& reward, bool showRewardPopup);
    // The grant itself; an amount of 0 or less grants nothing.
    static void ClaimReward(const Reward& reward);
};

} // namespace game
