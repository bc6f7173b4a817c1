/*
 * Drives ads from the frame step. Initialize starts the service, whose answer builds the three
 * units and sets the flag that the request methods check first. A rewarded ad reports through two
 * flags on its unit, which OnFrame polls before it runs the caller's stored action. Timed
 * interstitials go from OnFrame to the notice and, by default, straight back to ShowInterstitial.
 */
#include "game/services/AdManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/services/AdUnitConfig.hpp"
#include "game/services/IInterstitialNotice.hpp"
#include "game/system/DDebug.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/UserBuff.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "platform/ads/AdsServices.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(AdManager);

void IInterstitialNotice::Open() {
    if (AdManager* ads = SystemManager::AD()) ads->ShowInterstitial();
}

AdManager::AdManager() : _interstitialRequireTime(300.0f) {}

AdManager::~AdManager() = default;

bool AdManager::IsAdRemoved() {
    UserBuff* buffs = UserDataManager::Buff();
    return buffs && buffs->GetBuff(BUFF_TYPE::AD_REMOVE).IsActive;
}

void AdManager::Initialize() {
    // _starting covers the wait for the service's answer, while _isInitialized is still false, so
    // a second call cannot start it twice.
    if (_isInitialized || _starting) return;
    _starting = true;
    // The stand-in raises every event on the main thread already.
    platform::AdsServices::Of(GetWorld()).Service().Initialize([this, alive = std::weak_ptr<int>(_alive)] {
        // An answer that arrives after this object is destroyed must not touch its members.
        if (alive.expired()) return;
        _starting = false;
        LoadADUnit();
    });
}

void AdManager::LoadADUnit() {
    const AdUnitConfig config = AdUnitConfig::LoadInstance(GetWorld());
    _rewardAD = std::make_unique<RewardAD>(config.RewardUnitID(), GetWorld());
    _bannerAD = std::make_unique<BannerAD>(config.BannerUnitID(), GetWorld());
    _interstitialAD = std::make_unique<InterstitialAD>(config.InterstitialUnitID(), GetWorld());
    _rewardAD->Initialize();
    _bannerAD->Initialize();
    _interstitialAD->Initialize();
    // Set last, because the other methods use the units without a null check once this is true.
    _isInitialized = true;
}

void AdManager::ShowRewardedAD(std::function<void()> complete, std::function<void()> fail) {
    if (!_isInitialized) return;
    // With no ad ready, neither action is stored or called.
    if (!_rewardAD->IsEnableShowAD()) return;
    _rewardADComplete = std::move(complete);
    _rewardFail = std::move(fail);
    _rewardAD->ShowRewardedAD();
}

void AdManager::ShowInterstitial() {
    if (!_isInitialized || IsAdRemoved()) return;
    _interstitialAD->ShowInterstitialAd();
}

void AdManager::RequestBanner() {
    if (!_isInitialized) return;
    if (!IsAdRemoved())
        _bannerAD->RequestBanner();
    else
        _bannerAD->DestoryBanner();
}

void AdManager::DestroyBanner() {
    if (!_isInitialized || !IsAdRemoved()) return;
    _bannerAD->DestoryBanner();
}

void AdManager::OnConsentInfoUpdated(const std::string* error) {
    // The stand-in asks for no consent: with no error the service starts.
    if (error) return;
    DDebug::Log("consent information updated");
    Initialize();
}

void AdManager::OnFrame() {
    if (!_isInitialized) return;
    _intersitialCooldown += engine::Time::DeltaTime();
    if (_intersitialCooldown > _interstitialRequireTime) {
        // Reset before the checks: if ads are inactive or removed at this moment, the next try
        // comes a full interval later.
        _intersitialCooldown = 0;
        if (GameManager::IsADActive() && !IsAdRemoved()) Upward<IInterstitialNotice>(GetWorld()).Open();
    }
    if (_rewardAD->IsComplete) {
        // Taken out first: an action may ask for the next ad.
        std::function<void()> complete = std::move(_rewardADComplete);
        std::function<void()> fail = std::move(_rewardFail);
        _rewardADComplete = nullptr;
        _rewardFail = nullptr;
        // Both flags are read and cleared before an action runs, so an ad started by that action
        // keeps its own outcome. IsComplete without IsRewarded leads to fail.
        const bool rewarded = _rewardAD->IsRewarded;
        _rewardAD->IsRewarded = false;
        _rewardAD->IsComplete = false;
        if (rewarded) {
            if (complete) complete();
        } else if (fail) {
            fail();
        }
    }
}

} // namespace game
