/*
 * Draws the simulated ad over the game and takes the input meant for it. Both entry points look
 * the ad service up afresh at each call and do nothing when there is no simulated one; the ad's
 * state stays in that service, which is told to close. Drawing and hit testing share one button
 * rectangle, so both must be given the same width and height.
 */
#include "app/window/AdOverlay.hpp"

#include <cmath>
#include <string>

#include "app/window/UiRenderer.hpp"
#include "platform/ads/AdsServices.hpp"
#include "platform/ads/SimulatedAds.hpp"

namespace app::window {

namespace {
// Null when the world has no ads service or the service has no simulated ads.
platform::SimulatedAds* AdsOf(engine::World& world) {
    auto* services = world.FindService<platform::AdsServices>();
    return services ? services->Simulated() : nullptr;
}
// The close button, in screen pixels (origin bottom-left).
engine::Rect CloseButton(int width, int height) {
    // Eight percent of the shorter side, but at least 48; the factor 1.4 leaves a margin of 0.4
    // sizes to both edges. At 1280x720 the size is 57.6 and the lower left corner lies at
    // (1199.36, 639.36).
    const float size = std::max(48.0f, static_cast<float>(std::min(width, height)) * 0.08f);
    return {static_cast<float>(width) - size * 1.4f, static_cast<float>(height) - size * 1.4f, size, size};
}
} // namespace

void DrawAdOverlay(UiRenderer& ui, engine::World& world, int width, int height) {
    platform::SimulatedAds* ads = AdsOf(world);
    if (!ads) return;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // The banner gives way while a full ad is up.
    if (ads->BannerShown() && !ads->Overlay().shown) {
        const engine::Rect strip{0, 0, w, static_cast<float>(platform::SimulatedAds::kBannerHeight)};
        ui.Shape(strip, engine::SpriteShape::Rect, engine::Color(0.1f, 0.1f, 0.12f, 0.9f));
        ui.Label(strip, {engine::TextRun{"Test banner ad", engine::Color(1, 1, 1, 1), false, false, 0}}, 22,
                 1, 4, false);
    }
    const platform::AdOverlay& overlay = ads->Overlay();
    if (!overlay.shown) return;
    ui.Shape({0, 0, w, h}, engine::SpriteShape::Rect, engine::Color(0.05f, 0.05f, 0.08f, 0.96f));
    const std::string kind = overlay.format == platform::AdFormat::Rewarded ? "Rewarded test ad" : "Test ad";
    // Rounded up, so 0.2 seconds left still reads 1 and 0 appears only once the countdown is over.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, overlay.remaining)));
    ui.Label({0, h * 0.5f, w, h * 0.1f}, {engine::TextRun{kind, engine::Color(1, 1, 1, 1), true, false, 0}},
             48, 1, 4, false);
    ui.Label({0, h * 0.4f, w, h * 0.08f},
             {engine::TextRun{std::to_string(seconds), engine::Color(0.95f, 0.76f, 0.3f, 1), true, false, 0}},
             40, 1, 4, false);
    const engine::Rect close = CloseButton(width, height);
    ui.Shape(close, engine::SpriteShape::Circle, engine::Color(0.9f, 0.9f, 0.9f, 1));
    ui.Label(close, {engine::TextRun{"X", engine::Color(0.1f, 0.1f, 0.1f, 1), true, false, 0}}, 28, 1, 4,
             false);
}

bool HandleAdOverlayEvent(const SDL_Event& e, engine::World& world, int width, int height) {
    platform::SimulatedAds* ads = AdsOf(world);
    if (!ads || !ads->Overlay().shown) return false;
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
        ads->Close();
        return true;
    }
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        const engine::Rect close = CloseButton(width, height);
        const auto x = static_cast<float>(e.button.x);
        // SDL counts y from the top, the button from the bottom: at height 720 a click at y 50
        // becomes 670.
        const auto y = static_cast<float>(height - e.button.y);
        if (x >= close.x && x <= close.x + close.width && y >= close.y && y <= close.y + close.height)
            ads->Close();
        // A click that misses the button is taken as well, so that it does not act on the game
        // beneath.
        return true;
    }
    // Everything else under the ad is the ad's.
    return e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION || e.type == SDL_KEYDOWN ||
           e.type == SDL_KEYUP || e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP ||
           e.type == SDL_FINGERMOTION;
}

} // namespace app::window
