#pragma once
// The telemetry events the game sends to the backend's player events: each
// completed guide step, each rewarded ad that paid out, and the start and end
// of each interstitial. Every body ends with "time" (UTC, month/day/year
// 24-hour time) and "platform". A send is logged with the event id the
// backend returns, or as an error; nothing is retried or queued.
#include <string>

#include <nlohmann/json.hpp>

#include "game/userdata/ITelemetry.hpp"

namespace engine {
class World;
}

namespace game {

class PFPlayStream final : public ITelemetry {
public:
    static constexpr const char* PLATFORM_NAME = "Linux";

    explicit PFPlayStream(engine::World& world) : _world(world) {}

    void SendGuideClear(int index) override { SendGuideClearEvent(index); }
    void SendAdRewarded(const std::string& placement) override { SendADRewardedEvent(placement); }
    void SendInterstitialStart() override;
    void SendInterstitialEnd() override;

    void SendGuideClearEvent(int index);
    void SendADRewardedEvent(const std::string& placement);

private:
    void Send(const std::string& name, nlohmann::ordered_json body);

    engine::World& _world;
};

} // namespace game
