/*
 * Cycles one interstitial through load, show and reload. _interstitialAd holds the service's
 * handle, with 0 meaning none. Showing hands the handle over to the service, and the closed or
 * failed event then requests the next ad. Callbacks that touch the unit first check the weak
 * _alive token.
 */
#include "game/services/InterstitialAD.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/ITelemetry.hpp"
#include "platform/ads/AdsServices.hpp"

namespace game {

InterstitialAD::~InterstitialAD() {
    Forget();
}

void InterstitialAD::Forget() {
    // At the world's end the service may be gone already.
    if (auto* ads = _world.FindService<platform::AdsServices>(); ads && _interstitialAd)
        ads->Service().Destroy(_interstitialAd);
    _interstitialAd = 0;
}

void InterstitialAD::LoadInterstitialAd() {
    // Releases the held ad before the request, so the unit reports no ad until the answer arrives.
    Forget();
    platform::AdsServices::Of(_world).Service().Load(
        platform::AdFormat::Interstitial, _adUnitID,
        [this, alive = std::weak_ptr<int>(_alive)](const platform::AdLoadResult& result) {
            if (alive.expired()) return;
            if (result.adId == 0) {
                engine::Log::Error("interstitial ad failed to load an ad with error : " + result.error);
                return;
            }
            engine::Log::Info("Interstitial ad loaded with response : " + result.response);
            // Another load may have answered since the request; its ad is destroyed here so that
            // its handle is not lost.
            Forget();
            _interstitialAd = result.adId;
        });
}

bool InterstitialAD::ShowInterstitialAd() {
    platform::IAdsService& service = platform::AdsServices::Of(_world).Service();
    if (!_interstitialAd || !service.CanShow(_interstitialAd)) {
        engine::Log::Error("Interstitial ad is not ready yet.");
        return false;
    }
    engine::Log::Info("Showing interstitial ad.");
    const int ad = _interstitialAd;
    // Cleared before Show, so the ad can't be shown twice, and neither Forget nor the destructor
    // destroys it while it is on screen.
    _interstitialAd = 0;
    std::weak_ptr<int> alive = _alive;
    engine::World* world = &_world;
    platform::AdShowEvents events;
    // Captures only the world, not the unit, so the start is still reported if the unit is gone by
    // then.
    events.opened = [world] {
        engine::Log::Info("Interstitial ad full screen content opened.");
        Upward<ITelemetry>(*world).SendInterstitialStart();
    };
    events.closed = [this, alive, world] {
        if (alive.expired()) return;
        engine::Log::Info("Interstitial Ad full screen content closed.");
        Upward<ITelemetry>(*world).SendInterstitialEnd();
        LoadInterstitialAd();
    };
    // No end event is sent here, as the ad never opened; the unit only loads a replacement.
    events.failedToOpen = [this, alive](const std::string& error) {
        if (alive.expired()) return;
        engine::Log::Error("Interstitial ad failed to open full screen content with error : " + error);
        LoadInterstitialAd();
    };
    service.Show(ad, std::move(events));
    return true;
}

} // namespace game
