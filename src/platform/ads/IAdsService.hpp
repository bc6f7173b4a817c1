#pragma once
// The mobile ads service as the game's ad units use it: a start with a
// completion callback; loads of a rewarded or interstitial ad by unit id,
// answered by an ad id or an error; a can-show test; a show with its events
// (opened, reward granted, closed, failed to open); destroy; and one banner
// view at the bottom of the screen. Every answer and event arrives on the
// main thread on a later frame.
#include <functional>
#include <string>

namespace platform {

enum class AdFormat { Rewarded, Interstitial };

struct AdLoadResult {
    int adId = 0; // 0: nothing loaded (see error)
    std::string response;
    std::string error;
};

struct AdShowEvents {
    std::function<void()> opened;
    std::function<void()> rewarded; // rewarded ads watched to the end, before closed
    std::function<void()> closed;
    std::function<void(const std::string&)> failedToOpen;
};

struct BannerLoadResult {
    bool ok = false;
    std::string response;
    std::string error;
    int width = 0, height = 0; // pixels
};

class IAdsService {
public:
    virtual ~IAdsService() = default;
    virtual void Initialize(std::function<void()> done) = 0;
    virtual void Load(AdFormat format, const std::string& unitId,
                      std::function<void(const AdLoadResult&)> done) = 0;
    virtual bool CanShow(int adId) const = 0;
    virtual void Show(int adId, AdShowEvents events) = 0;
    virtual void Destroy(int adId) = 0;
    // Replaces the banner view; `done` reports its load.
    virtual void LoadBanner(const std::string& unitId, std::function<void(const BannerLoadResult&)> done) = 0;
    virtual void DestroyBanner() = 0;
    // Called once a frame with the scaled and the real frame time.
    virtual void Tick(float /*dt*/, float /*realDt*/) {}
};

} // namespace platform
