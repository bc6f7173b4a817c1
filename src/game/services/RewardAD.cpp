/*
 * Keeps at most one loaded rewarded ad as an id, where 0 means none, and loads another once it has
 * been used. IsEnableShowAD either confirms the held ad or starts a load; ShowRewardedAD hands the
 * id to the service and learns the rest through callbacks. Those that touch the unit first test a
 * weak pointer to _alive, because an answer can come after the unit is destroyed.
 */
#include "game/services/RewardAD.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "platform/ads/AdsServices.hpp"

namespace game {

RewardAD::~RewardAD() {
    Forget();
}

void RewardAD::Forget() {
    // At the world's end the service may be gone already.
    if (auto* ads = _world.FindService<platform::AdsServices>(); ads && _rewardedAd)
        ads->Service().Destroy(_rewardedAd);
    _rewardedAd = 0;
}

void RewardAD::LoadRewardedAd() {
    // The held ad is dropped before the request, so HasAd is false until an answer brings a new
    // id.
    Forget();
    platform::AdsServices::Of(_world).Service().Load(
        platform::AdFormat::Rewarded, _adUnitID,
        [this, alive = std::weak_ptr<int>(_alive)](const platform::AdLoadResult& result) {
            if (alive.expired()) return;
            if (result.adId == 0) {
                engine::Log::Error("Rewarded ad failed to load an ad with error : " + result.error);
                return;
            }
            engine::Log::Info("Rewarded ad loaded with response : " + result.response);
            // Loads can overlap, for example when IsEnableShowAD is asked twice before an answer;
            // the later answer then destroys the earlier ad instead of losing its id.
            Forget();
            _rewardedAd = result.adId;
        });
}

bool RewardAD::IsEnableShowAD() {
    if (_rewardedAd && platform::AdsServices::Of(_world).Service().CanShow(_rewardedAd)) return true;
    LoadRewardedAd();
    return false;
}

void RewardAD::ShowRewardedAD() {
    if (!IsEnableShowAD()) return;
    // Reset only after the check above, so a call that finds no ad leaves the previous show's
    // flags alone.
    IsRewarded = false;
    IsComplete = false;
    // The id moves to a local first, because the reload in closed and failedToOpen begins with
    // Forget, which would otherwise destroy the ad just shown.
    const int ad = _rewardedAd;
    _rewardedAd = 0; // shown once; the service forgets it
    std::weak_ptr<int> alive = _alive;
    platform::AdShowEvents events;
    events.opened = [] { engine::Log::Info("Rewarded ad full screen content opened."); };
    events.rewarded = [this, alive] {
        if (!alive.expired()) IsRewarded = true;
    };
    events.closed = [this, alive] {
        if (alive.expired()) return;
        IsComplete = true;
        engine::Log::Info("Rewarded Ad full screen content closed.");
        LoadRewardedAd();
    };
    events.failedToOpen = [this, alive](const std::string& error) {
        if (alive.expired()) return;
        engine::Log::Error("Rewarded ad failed to open full screen content with error : " + error);
        LoadRewardedAd();
    };
    platform::AdsServices::Of(_world).Service().Show(ad, std::move(events));
}

} // namespace game
