#pragma once
// The ad unit ids, read from the text resource "AdUnitContainer"
// (data/AdUnitContainer.json): one set for Android and one for iOS; the game
// uses the Android ids. A missing or unreadable resource gives empty ids (logged).
#include <string>

namespace engine {
class World;
}

namespace game {

class AdUnitConfig {
public:
    static constexpr const char* RESOURCE = "AdUnitContainer";
    static AdUnitConfig LoadInstance(engine::World& world);

    const std::string& RewardUnitID() const { return _rewardUnitID_AOS; }
    const std::string& BannerUnitID() const { return _bannerUnitID_AOS; }
    const std::string& InterstitialUnitID() const { return _interstitialUnitID_AOS; }

    std::string _rewardUnitID_AOS, _bannerUnitID_AOS, _interstitialUnitID_AOS;
    std::string _rewardUnitID_IOS, _bannerUnitID_IOS, _interstitialUnitID_IOS;
};

} // namespace game
