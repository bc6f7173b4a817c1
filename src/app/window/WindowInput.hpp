#pragma once
// The window's input for the engine: the mouse (and touch, which SDL turns
// into mouse events) as the pointer, WASD and the arrow keys as the device's
// stick, Escape and Backspace as the phone's back key. The window hands it
// each SDL event; the engine polls it once per frame.
#include <SDL.h>

#include <vector>

#include "engine/input/IInputSource.hpp"

namespace app::window {

class WindowInput final : public engine::IInputSource {
public:
    // Window pixels to screen pixels: the screen's height (to turn y up) and
    // the drawable's pixels per window pixel.
    void SetScreen(int height, float pixelScale) {
        _height = height;
        _pixelScale = pixelScale;
    }
    // True when the event was input for the game.
    bool Handle(const SDL_Event& e);
    // Forgets held keys and an unfinished press (focus lost, console opened).
    void Release();

    void Poll(engine::InputFrame& frame) override;

private:
    engine::Vec2 ToScreen(int x, int y) const;
    std::vector<engine::PointerInput> _pointer;
    int _backPresses = 0;
    bool _left = false, _right = false, _up = false, _down = false;
    bool _keysChanged = false;
    bool _pressed = false;
    int _height = 720;
    float _pixelScale = 1;
};

} // namespace app::window
