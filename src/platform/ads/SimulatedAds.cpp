/*
 * Plays the part of an ads service with timers and a script. Load queues a request, Tick counts it
 * down and gives the ad an id, and Show uses up that id and raises the overlay, which Tick or
 * Close ends through Finish. Load completions from the queue are called straight from Tick; the
 * other answers go through Post to a later frame. Show and Finish work as a pair on the world's
 * time scale, one storing it and the other putting it back.
 */
#include "platform/ads/SimulatedAds.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/UiSystem.hpp"
#include "platform/DeviceServices.hpp"

namespace platform {

SimulatedAds::SimulatedAds(engine::World& world) : _world(world) {}

void SimulatedAds::Post(std::function<void()> action) {
    // The queue belongs to DeviceServices and may still hold this action when the ads object is
    // gone; the expired token then drops it, which keeps the captured `this` from being used.
    DeviceServices::Of(_world).Post([alive = std::weak_ptr<int>(_alive), action = std::move(action)] {
        if (!alive.expired()) action();
    });
}

void SimulatedAds::Initialize(std::function<void()> done) {
    Post([this, done = std::move(done)] {
        _initialized = true;
        if (done) done();
    });
}

void SimulatedAds::Load(AdFormat format, const std::string& /*unitId*/,
                        std::function<void(const AdLoadResult&)> done) {
    ++_loads;
    if (!_initialized || _script == AdScript::None) {
        Post([this, done = std::move(done)] {
            AdLoadResult result;
            result.error = _initialized ? "no fill" : "the ads service has not started";
            if (done) done(result);
        });
        return;
    }
    _pending.push_back({kLoadSeconds, format, std::move(done)});
}

bool SimulatedAds::CanShow(int adId) const {
    return !_overlay.shown && _loaded.count(adId) > 0;
}

void SimulatedAds::Show(int adId, AdShowEvents events) {
    auto it = _loaded.find(adId);
    // Asking while another ad is up fails too, but leaves the asked ad loaded for a later try.
    if (it == _loaded.end() || _overlay.shown) {
        Post([events] {
            if (events.failedToOpen) events.failedToOpen("the ad is not ready");
        });
        return;
    }
    const AdFormat format = it->second;
    // This comes before the Fail check, so an ad that fails to open is used up as well.
    _loaded.erase(it); // an ad shows once
    ++_shows;
    if (_script == AdScript::Fail) {
        Post([events] {
            if (events.failedToOpen) events.failedToOpen("the ad could not open");
        });
        return;
    }
    _overlay.shown = true;
    _overlay.format = format;
    _overlay.total = _script == AdScript::Skip ? kSkipSeconds : kWatchSeconds;
    _overlay.remaining = _overlay.total;
    _showing = std::move(events);
    _rewardDue = false;
    // The game stands still under the ad.
    _pausedScale = _world.GetTime().timeScale;
    _world.GetTime().timeScale = 0;
    Post([opened = _showing.opened] {
        if (opened) opened();
    });
}

void SimulatedAds::Close() {
    if (!_overlay.shown) return;
    Finish(_overlay.remaining <= 0 && _overlay.format == AdFormat::Rewarded);
}

void SimulatedAds::Finish(bool rewarded) {
    // The events are moved out and the overlay cleared before anything is posted, so a closed
    // handler can already show the next ad.
    AdShowEvents events = std::move(_showing);
    _showing = {};
    _overlay = {};
    // Someone may have changed the scale while the ad was up; only a paused game is resumed.
    if (_world.GetTime().timeScale == 0) _world.GetTime().timeScale = _pausedScale;
    Post([events, rewarded] {
        if (rewarded && events.rewarded) events.rewarded();
        if (events.closed) events.closed();
    });
}

void SimulatedAds::Destroy(int adId) {
    _loaded.erase(adId);
}

void SimulatedAds::ShowBanner(bool shown) {
    _bannerShown = shown;
    // The banner lies over the bottom of the screen: the screen's own
    // widgets lay themselves out above it.
    engine::UiSystem::Of(_world).SetBottomInset(shown ? static_cast<float>(kBannerHeight) : 0.0f);
}

void SimulatedAds::LoadBanner(const std::string& /*unitId*/,
                              std::function<void(const BannerLoadResult&)> done) {
    // The old banner goes at once, and stays away if the new load fails.
    ShowBanner(false);
    Post([this, done = std::move(done)] {
        BannerLoadResult result;
        if (_script == AdScript::None || !_initialized) {
            result.error = "no fill";
        } else {
            result.ok = true;
            result.response = "banner";
            result.width = 320;
            result.height = kBannerHeight;
            ShowBanner(true);
        }
        if (done) done(result);
    });
}

void SimulatedAds::DestroyBanner() {
    ShowBanner(false);
}

void SimulatedAds::Tick(float dt, float realDt) {
    if (_overlay.shown) {
        // Real time is needed here: the scaled time stands at 0 while the ad has the game paused,
        // so the countdown would not move.
        _overlay.remaining -= realDt;
        // Watched to the end: the reward, then the ad closes by itself. A
        // skipped ad closes early, before any reward.
        if (_overlay.remaining <= 0)
            Finish(_script == AdScript::Watch && _overlay.format == AdFormat::Rewarded);
    }
    if (_pending.empty()) return;
    // Due loads are taken out before their callbacks run, since a callback may call Load again and
    // grow _pending during the walk.
    std::vector<PendingLoad> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        // Scaled time, so loads wait while the game is paused; with dt 0.25 a load is due on the
        // second tick.
        it->remaining -= dt;
        if (it->remaining <= 0) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (PendingLoad& load : due) {
        AdLoadResult result;
        // The script is read again when the load is due, so a change to None during the wait still
        // gives no ad.
        if (_script == AdScript::None) {
            result.error = "no fill";
        } else {
            result.adId = _nextId++;
            result.response = load.format == AdFormat::Rewarded ? "rewarded test ad" : "interstitial test ad";
            _loaded[result.adId] = load.format;
        }
        if (load.done) load.done(result);
    }
}

} // namespace platform
