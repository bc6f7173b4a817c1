#pragma once
// The notice that announces an interstitial ad, as the ad manager opens it
// every 300 s of game time; the popup implements it and the game's setup
// installs it (Upward.hpp). The notice itself calls IAds::ShowInterstitial
// after it has been up for 2 s. By default there is no notice and the
// interstitial is shown at once.
namespace game {

class IInterstitialNotice {
public:
    virtual ~IInterstitialNotice() = default;
    virtual void Open();
};

} // namespace game
