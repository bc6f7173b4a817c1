#pragma once
// The rewarded ad unit: holds one loaded ad, shows it with a reward action,
// and records whether the reward was granted (IsRewarded) and the ad closed
// (IsComplete); the ad manager's frame step reads both. A closed ad or one
// that failed to open loads the next one; a failed load waits for the next
// request.
#include "game/services/ADUnitBase.hpp"

namespace game {

class RewardAD final : public ADUnitBase {
public:
    using ADUnitBase::ADUnitBase;
    ~RewardAD() override;

    void Initialize() override { LoadRewardedAd(); }
    void LoadRewardedAd();
    // True when an ad is held and can be shown; otherwise starts a load.
    bool IsEnableShowAD();
    void ShowRewardedAD();

    bool IsRewarded = false;
    bool IsComplete = false;
    bool HasAd() const { return _rewardedAd != 0; }

private:
    void Forget();
    int _rewardedAd = 0;
};

} // namespace game
