#pragma once
// The ads stand-in as the window shows it: while an ad is up, a screen-wide
// panel with its countdown and a close button (top right); the banner as a
// strip at the bottom. A click on the close button, or Escape, closes the ad
// (early, without a reward, while the countdown runs).
#include <SDL.h>

#include "engine/core/World.hpp"

namespace app::window {

class UiRenderer;

void DrawAdOverlay(UiRenderer& ui, engine::World& world, int width, int height);
// True when the event was the ad's (the game does not see it).
bool HandleAdOverlayEvent(const SDL_Event& e, engine::World& world, int width, int height);

} // namespace app::window
