/*
 * Turns the JSON text resource into the unit ids that the ad units are built with. The parse runs
 * without exceptions and each id is read on its own, so a bad entry costs only that id.
 */
#include "game/services/AdUnitConfig.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets/TextResources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace game {

AdUnitConfig AdUnitConfig::LoadInstance(engine::World& world) {
    AdUnitConfig config;
    const std::string* text = world.Service<engine::TextResources>().Get(RESOURCE);
    if (!text) return config;
    // With exceptions off, malformed text yields a discarded value, which the object check below
    // rejects together with arrays and plain values.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Error(std::string("[AdUnitConfig] the resource '") + RESOURCE +
                           "' is not a JSON object");
        return config;
    }
    auto read = [&](const char* section, const char* key, std::string& out) {
        const auto s = doc.find(section);
        if (s == doc.end() || !s->is_object()) return;
        const auto v = s->find(key);
        // The type is checked first because get would throw on a non-string; a missing or mistyped
        // entry leaves the id empty.
        if (v != s->end() && v->is_string()) out = v->get<std::string>();
    };
    read("Android", "_rewardUnitID_AOS", config._rewardUnitID_AOS);
    read("Android", "_bannerUnitID_AOS", config._bannerUnitID_AOS);
    read("Android", "_interstitialUnitID_AOS", config._interstitialUnitID_AOS);
    read("IOS", "_rewardUnitID_IOS", config._rewardUnitID_IOS);
    read("IOS", "_bannerUnitID_IOS", config._bannerUnitID_IOS);
    read("IOS", "_interstitialUnitID_IOS", config._interstitialUnitID_IOS);
    return config;
}

} // namespace game
