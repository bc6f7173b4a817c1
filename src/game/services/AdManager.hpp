#pragma once
// The ads on the system object (SystemManager::AD()): starts the ads service
// at boot, keeps the rewarded, interstitial and banner units, opens the
// interstitial notice every 300 s of game time once ads are active, and hands
// a rewarded ad's outcome back to the game in its frame step (never inside
// the service's events). Until the service has started every request is
// ignored. The AD_REMOVE buff switches interstitials and the banner off;
// rewarded ads stay.
//
//   SystemManager::AD()->ShowRewardedAD([] { /* reward */ }, nullptr);
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"
#include "game/services/BannerAD.hpp"
#include "game/services/InterstitialAD.hpp"
#include "game/services/RewardAD.hpp"

namespace game {

class AdManager : public engine::Component {
public:
    AdManager();
    ~AdManager() override;

    void Initialize();
    void LoadADUnit();
    void ShowRewardedAD(std::function<void()> complete, std::function<void()> fail = {});
    void ShowInterstitial();
    void RequestBanner();
    void DestroyBanner();
    // The consent step before the service starts; nothing calls it. `error`
    // is the consent service's error, or nothing.
    void OnConsentInfoUpdated(const std::string* error);

    bool IsInitialized() const { return _isInitialized; }
    float InterstitialCooldown() const { return _intersitialCooldown; }
    RewardAD* Reward() const { return _rewardAD.get(); }
    InterstitialAD* Interstitial() const { return _interstitialAD.get(); }
    BannerAD* Banner() const { return _bannerAD.get(); }

    template <class F> static void Describe(F&) {}

protected:
    void OnFrame() override;

private:
    static bool IsAdRemoved();

    std::function<void()> _rewardADComplete;
    std::function<void()> _rewardFail;
    std::unique_ptr<RewardAD> _rewardAD;
    std::unique_ptr<BannerAD> _bannerAD;
    std::unique_ptr<InterstitialAD> _interstitialAD;
    bool _isInitialized = false;
    bool _starting = false;
    float _intersitialCooldown = 0;
    float _interstitialRequireTime;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

} // namespace game
