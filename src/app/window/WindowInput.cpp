/*
 * Collects SDL events as they arrive and gives them to the engine in batches. Handle queues
 * pointer actions in order, counts back presses and tracks held direction keys; Poll moves the
 * queue and the count into the frame and clears them, so each is delivered once.
 */
#include "app/window/WindowInput.hpp"

namespace app::window {

// Scaling comes before the flip because _height is in drawable pixels: with height 1440 and scale
// 2, y 100 becomes 1440 - 200 = 1240.
engine::Vec2 WindowInput::ToScreen(int x, int y) const {
    const float px = static_cast<float>(x) * _pixelScale;
    const float py = static_cast<float>(y) * _pixelScale;
    return {px, static_cast<float>(_height) - py};
}

bool WindowInput::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        _pressed = true;
        _pointer.push_back({engine::PointerAction::Press, ToScreen(e.button.x, e.button.y)});
        return true;
    case SDL_MOUSEMOTION:
        // Movement without a press is hovering, left to the caller.
        if (!_pressed) return false;
        _pointer.push_back({engine::PointerAction::Move, ToScreen(e.motion.x, e.motion.y)});
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !_pressed) return false;
        _pressed = false;
        _pointer.push_back({engine::PointerAction::Release, ToScreen(e.button.x, e.button.y)});
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            // Key repeat is skipped, so holding the key counts as one press.
            if (down && !e.key.repeat) ++_backPresses;
            return true;
        case SDLK_a:
        case SDLK_LEFT:
            _left = down;
            break;
        case SDLK_d:
        case SDLK_RIGHT:
            _right = down;
            break;
        case SDLK_w:
        case SDLK_UP:
            _up = down;
            break;
        case SDLK_s:
        case SDLK_DOWN:
            _down = down;
            break;
        default:
            return false;
        }
        _keysChanged = true;
        return true;
    }
    default:
        return false;
    }
}

// Queues a release for an open press, so the engine isn't left with a drag that never ends.
void WindowInput::Release() {
    if (_pressed)
        _pointer.push_back(
            {engine::PointerAction::Release, _pointer.empty() ? engine::Vec2(0) : _pointer.back().position});
    _pressed = false;
    _left = _right = _up = _down = false;
    _keysChanged = true;
}

void WindowInput::Poll(engine::InputFrame& frame) {
    frame.pointer.insert(frame.pointer.end(), _pointer.begin(), _pointer.end());
    _pointer.clear();
    frame.backPresses += _backPresses;
    _backPresses = 0;
    // The keys are the stick whenever they changed or are held; otherwise the
    // stick is left to whatever else sets it.
    const bool held = _left || _right || _up || _down;
    // After the last key goes up, _keysChanged lets one zero stick through to stop the movement.
    if (held || _keysChanged) {
        // Opposite keys cancel out: left and right together give 0.
        engine::Vec2 v{(_right ? 1.0f : 0.0f) - (_left ? 1.0f : 0.0f),
                       (_up ? 1.0f : 0.0f) - (_down ? 1.0f : 0.0f)};
        frame.stick = v;
        _keysChanged = false;
    }
}

} // namespace app::window
