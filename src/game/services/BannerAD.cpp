/*
 * Keeps at most one banner view on the platform service, with _bannerView recording whether one
 * has been requested and not yet destroyed. The result of a load is only logged.
 */
#include "game/services/BannerAD.hpp"

#include "engine/core/Log.hpp"
#include "engine/text/Format.hpp"
#include "platform/ads/AdsServices.hpp"

namespace game {

BannerAD::~BannerAD() {
    // Looks the service up without requiring it, since it may already be gone when the unit is
    // destroyed.
    if (auto* ads = _world.FindService<platform::AdsServices>(); ads && _bannerView)
        ads->Service().DestroyBanner();
}

void BannerAD::RequestBanner() {
    DestoryBanner();
    // Set at the request, not on load, so a banner still loading or failed is also destroyed
    // later.
    _bannerView = true;
    platform::AdsServices::Of(_world).Service().LoadBanner(
        _adUnitID, [alive = std::weak_ptr<int>(_alive)](const platform::BannerLoadResult& result) {
            if (alive.expired()) return;
            if (!result.ok) {
                engine::Log::Error("Banner view failed to load an ad with error : " + result.error);
                return;
            }
            engine::Log::Info("Banner view loaded an ad with response : " + result.response);
            engine::Log::Info(engine::Format("Ad Height: {0}, width: {1}", result.height, result.width));
        });
}

void BannerAD::DestoryBanner() {
    if (!_bannerView) return;
    platform::AdsServices::Of(_world).Service().DestroyBanner();
    _bannerView = false;
}

} // namespace game
