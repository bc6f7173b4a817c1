/*
 * Turns game events into named JSON bodies and hands them to the backend's player events. The
 * public senders build only their own members; Send adds the time and the platform and logs the
 * answer.
 */
#include "game/services/PFPlayStream.hpp"

#include <cmath>
#include <ctime>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/text/Format.hpp"
#include "platform/backend/BackendServices.hpp"

namespace game {

namespace {
// Takes seconds since the Unix epoch and rounds fractions down: 0.9 gives "01/01/1970 00:00:00".
// std::tm counts months from 0 and years from 1900, hence the two offsets.
std::string UtcText(double seconds) {
    const auto t = static_cast<std::time_t>(std::floor(seconds));
    std::tm utc{};
    gmtime_r(&t, &utc);
    return engine::Format("{0:D2}/{1:D2}/{2:D4} {3:D2}:{4:D2}:{5:D2}", utc.tm_mon + 1, utc.tm_mday,
                          utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
}
} // namespace

void PFPlayStream::SendGuideClearEvent(int index) {
    // Starts as JSON null and becomes an object on the first keyed assignment.
    nlohmann::ordered_json body;
    body["index"] = index;
    Send("guide_clear", std::move(body));
}

void PFPlayStream::SendADRewardedEvent(const std::string& placement) {
    nlohmann::ordered_json body;
    body["adType"] = placement;
    Send("ad_rewarded", std::move(body));
}

void PFPlayStream::SendInterstitialStart() {
    Send("ad_interstitial_start", nlohmann::ordered_json::object());
}

void PFPlayStream::SendInterstitialEnd() {
    Send("ad_interstitial_end", nlohmann::ordered_json::object());
}

void PFPlayStream::Send(const std::string& name, nlohmann::ordered_json body) {
    // ordered_json keeps the order of insertion, so these two must be set after the sender's
    // members to close the body.
    body["time"] = UtcText(_world.Clock().UtcNow());
    body["platform"] = PLATFORM_NAME;
    // The callback copies the name and does not hold this object, so an answer may arrive after
    // the stream is gone.
    platform::BackendServices::Of(_world).Backend().WritePlayerEvent(
        name, body, [name](const platform::BackendEventResult& result) {
            if (result.ok)
                engine::Log::Info("[PFPlayStream] " + name + " sent as event " + result.eventId);
            else
                engine::Log::Error("[PFPlayStream] " + name + " was not sent: " + result.error);
        });
}

} // namespace game
