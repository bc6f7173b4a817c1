#pragma once
// The ads service stand-in. Starting takes a frame; an ad loads after
// kLoadSeconds of game time. Showing one raises the ad overlay (a screen-wide
// panel with a countdown and a close button, which a window draws from
// Overlay()) and pauses the game under it (time scale 0, restored when it
// closes). What the shown ad does is scripted:
//   Watch: counts down kWatchSeconds of real time, grants the reward, closes;
//   Skip:  closed early after kSkipSeconds, no reward;
//   Fail:  fails to open on the next frame;
//   None:  no ad ever loads (every load answers "no fill").
// Close() is the overlay's close button: before the countdown ends it closes
// without a reward. The banner is a strip at the bottom (BannerShown()).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/IAdsService.hpp"

namespace engine {
class World;
}

namespace platform {

enum class AdScript { Watch, Skip, Fail, None };

struct AdOverlay {
    bool shown = false;
    AdFormat format = AdFormat::Rewarded;
    float remaining = 0; // seconds of countdown left
    float total = 0;
};

class SimulatedAds final : public IAdsService {
public:
    static constexpr float kLoadSeconds = 0.5f;
    static constexpr float kWatchSeconds = 5.0f;
    static constexpr float kSkipSeconds = 1.0f;
    static constexpr int kBannerHeight = 50;

    explicit SimulatedAds(engine::World& world);

    void Initialize(std::function<void()> done) override;
    void Load(AdFormat format, const std::string& unitId,
              std::function<void(const AdLoadResult&)> done) override;
    bool CanShow(int adId) const override;
    void Show(int adId, AdShowEvents events) override;
    void Destroy(int adId) override;
    void LoadBanner(const std::string& unitId, std::function<void(const BannerLoadResult&)> done) override;
    void DestroyBanner() override;
    void Tick(float dt, float realDt) override;

    void SetScript(AdScript script) { _script = script; }
    AdScript Script() const { return _script; }
    // The overlay's close button.
    void Close();
    const AdOverlay& Overlay() const { return _overlay; }
    bool BannerShown() const { return _bannerShown; }
    bool IsInitialized() const { return _initialized; }
    int Loads() const { return _loads; }
    int Shows() const { return _shows; }

private:
    struct PendingLoad {
        float remaining;
        AdFormat format;
        std::function<void(const AdLoadResult&)> done;
    };
    void Post(std::function<void()> action);
    void Finish(bool rewarded);
    void ShowBanner(bool shown);

    engine::World& _world;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    AdScript _script = AdScript::Watch;
    bool _initialized = false;
    int _nextId = 1;
    std::map<int, AdFormat> _loaded; // ads that can be shown
    std::vector<PendingLoad> _pending;
    AdOverlay _overlay;
    AdShowEvents _showing;
    bool _rewardDue = false;
    float _pausedScale = 1;
    bool _bannerShown = false;
    int _loads = 0, _shows = 0;
};

} // namespace platform
