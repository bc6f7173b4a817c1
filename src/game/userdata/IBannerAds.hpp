#pragma once
// The banner ad, asked for at stage entry and removed when the ad-free buff is
// bought; the ads service implements it and the game's setup installs it
// (Upward.hpp). By default there is no banner.
namespace game {

class IBannerAds {
public:
    virtual ~IBannerAds() = default;
    virtual void RequestBanner() {}
    virtual void DestroyBanner() {}
};

} // namespace game
