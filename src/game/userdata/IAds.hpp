#pragma once
// The ads as the game reaches them: the banner asked for at stage entry and
// removed when the ad-free buff is bought, rewarded ads that pickups, popups
// and claims offer, and the interstitial the notice announces. The ads service
// implements it and the game's setup installs it (Upward.hpp). By default
// there is no banner and no ad is ever ready: a rewarded request is dropped
// without calling either action, as the service drops one with no ad loaded.
#include <functional>

namespace game {

class IAds {
public:
    virtual ~IAds() = default;
    virtual void RequestBanner() {}
    virtual void DestroyBanner() {}
    // `complete` runs when the ad was watched to its reward, `fail` when it
    // was closed before; each on a later frame, never inside this call.
    virtual void ShowRewardedAD(std::function<void()> /*complete*/, std::function<void()> /*fail*/ = {}) {}
    virtual void ShowInterstitial() {}
};

} // namespace game
