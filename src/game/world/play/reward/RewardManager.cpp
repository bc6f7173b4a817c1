/*
 * Grants rewards by routing them to the player's buffs or wallet. Both TryClaimReward overloads
 * end in ClaimReward, which drops non-positive amounts, logs the rest and picks the destination by
 * type. When the buff or currency data is not loaded, the matching reward is logged but grants
 * nothing.
 */
#include "game/world/play/reward/RewardManager.hpp"

#include <cstdint>

#include "engine/core/Log.hpp"
#include "engine/text/EnumNames.hpp"
#include "engine/text/Format.hpp"
#include "game/system/DDebug.hpp"
#include "game/userdata/UserBuff.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

void RewardManager::TryClaimReward(const std::vector<Reward>& rewards, bool showRewardPopup) {
    for (const Reward& reward : rewards)
        TryClaimReward(reward, showRewardPopup);
}

void RewardManager::TryClaimReward(const Reward& reward, bool /*showRewardPopup*/) {
    ClaimReward(reward);
}

void RewardManager::ClaimReward(const Reward& reward) {
    if (reward.Amount <= 0) return;
    DDebug::Log(engine::Format("[Reward] ClaimReward: {0} {1}", reward.RewardType, reward.Amount));
    UserBuff* buffs = UserDataManager::Buff();
    UserCurrency* wallet = UserDataManager::Currency();
    switch (reward.RewardType) {
    case REWARD_TYPE::AD_REMOVE:
        // For the infinite types the amount just has to be positive; its size changes nothing.
        if (buffs) buffs->SetInfiniteBuff(BUFF_TYPE::AD_REMOVE);
        break;
    case REWARD_TYPE::BUFF_SPEED_INFINITE:
        if (buffs) buffs->SetInfiniteBuff(BUFF_TYPE::MOVE_SPEED);
        break;
    case REWARD_TYPE::BUFF_POWER_INFINITE:
        if (buffs) buffs->SetInfiniteBuff(BUFF_TYPE::POWER_UP);
        break;
    case REWARD_TYPE::CASH:
        // The amount multiplies the stage's income value: 10 with a value of 250 credits 2,500.
        // Widening before the multiplication keeps a product such as 50,000 x 100,000 from
        // overflowing 32 bits.
        if (wallet)
            wallet->Add(CURRENCY_TYPE::MONEY,
                        static_cast<int64_t>(GameManager::GetGoldValue()) * reward.Amount, MoneyFlow::Reward);
        break;
    case REWARD_TYPE::GEM:
        // No currency of the game holds gems: nothing is credited.
        engine::Log::Warning(engine::Format("[Reward] {0} gems have no currency to go to", reward.Amount));
        break;
    case REWARD_TYPE::BUFF_SPEED:
        // The amount is in minutes: 30 is passed on as 1,800.
        if (buffs) buffs->ActiveBuff(BUFF_TYPE::MOVE_SPEED, static_cast<int64_t>(reward.Amount) * 60);
        break;
    case REWARD_TYPE::BUFF_POWER:
        if (buffs) buffs->ActiveBuff(BUFF_TYPE::POWER_UP, static_cast<int64_t>(reward.Amount) * 60);
        break;
    default:
        break;
    }
}

} // namespace game
