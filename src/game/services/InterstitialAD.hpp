#pragma once
// The interstitial ad unit: holds one loaded ad and shows it. "ad_interstitial_start"
// goes out when the ad really opens, "ad_interstitial_end" when it closes;
// either way the next ad loads. A failed load is not tried again.
#include "game/services/ADUnitBase.hpp"

namespace game {

class InterstitialAD final : public ADUnitBase {
public:
    using ADUnitBase::ADUnitBase;
    ~InterstitialAD() override;

    void Initialize() override { LoadInterstitialAd(); }
    void LoadInterstitialAd();
    // Shows the held ad; false (logged) when none is ready.
    bool ShowInterstitialAd();
    bool HasAd() const { return _interstitialAd != 0; }

private:
    void Forget();
    int _interstitialAd = 0;
};

} // namespace game
