// Rewards on the real data: each kind grants what it says, a CASH reward
// scales with the income value, nothing for an amount of 0.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "game/userdata/UserBuff.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/play/reward/RewardManager.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/HeadlessGame.hpp"

using namespace game;

namespace {

class RewardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        ASSERT_TRUE(game.BootToFirstStage());
    }
    static int64_t Money() { return UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY); }
    static Buff& BuffOf(BUFF_TYPE type) { return UserDataManager::Buff()->GetBuff(type); }

    testsupport::HeadlessGame game;
};

} // namespace

TEST_F(RewardTest, EachKindGrantsItsBuffOrMoney) {
    const int64_t before = Money();
    RewardManager::TryClaimReward(std::vector<Reward>{{REWARD_TYPE::CASH, 0}, {REWARD_TYPE::BUFF_SPEED, 0}},
                                  false);
    EXPECT_EQ(Money(), before);
    EXPECT_FALSE(BuffOf(BUFF_TYPE::MOVE_SPEED).IsActive);

    // CASH: the income value times the amount (nothing is open yet: 0).
    RewardManager::TryClaimReward({REWARD_TYPE::CASH, 10}, false);
    EXPECT_EQ(Money(), before + 10 * GameManager::GetGoldValue());

    // BUFF_SPEED 3: three minutes, added to what is left.
    RewardManager::TryClaimReward({REWARD_TYPE::BUFF_SPEED, 3}, false);
    const int64_t first = BuffOf(BUFF_TYPE::MOVE_SPEED).GetRemainTime();
    EXPECT_NEAR(static_cast<double>(first), 180.0, 1.0);
    RewardManager::TryClaimReward({REWARD_TYPE::BUFF_SPEED, 1}, false);
    EXPECT_NEAR(static_cast<double>(BuffOf(BUFF_TYPE::MOVE_SPEED).GetRemainTime()), 240.0, 1.0);

    struct Case {
        REWARD_TYPE type;
        BUFF_TYPE buff;
    };
    for (const Case& c : {Case{REWARD_TYPE::AD_REMOVE, BUFF_TYPE::AD_REMOVE},
                          Case{REWARD_TYPE::BUFF_SPEED_INFINITE, BUFF_TYPE::MOVE_SPEED},
                          Case{REWARD_TYPE::BUFF_POWER_INFINITE, BUFF_TYPE::POWER_UP}}) {
        RewardManager::TryClaimReward({c.type, 1}, false);
        EXPECT_TRUE(BuffOf(c.buff).IsInfinite()) << static_cast<int>(c.type);
    }
    // A gem reward has no currency to go to; the money stays.
    const int64_t now = Money();
    RewardManager::TryClaimReward({REWARD_TYPE::GEM, 5}, false);
    EXPECT_EQ(Money(), now);
}
