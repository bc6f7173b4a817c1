#pragma once
// The telemetry events the game sends; the telemetry service
// implements it and the game's setup installs it (Upward.hpp). By default
// nothing is sent.
#include <string>

namespace game {

class ITelemetry {
public:
    virtual ~ITelemetry() = default;
    // A completed guide step at its 0-based position.
    virtual void SendGuideClear(int /*index*/) {}
    // A rewarded ad watched to its reward, with the placement that offered it
    // ("ITEM_TOMATO", "MONEY", "BUFF_MOVE_SPEED", ...).
    virtual void SendAdRewarded(const std::string& /*placement*/) {}
    // An interstitial ad opened, and closed.
    virtual void SendInterstitialStart() {}
    virtual void SendInterstitialEnd() {}
};

} // namespace game
