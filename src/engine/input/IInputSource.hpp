#pragma once
// Where input comes from: the window front end (mouse, touch, keys) or a
// script in tests. Once per frame the input system asks its source for what
// happened since the last frame.
#include <optional>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

enum class PointerAction : int { Press = 0, Move = 1, Release = 2 };

// One pointer event in screen pixels (origin bottom-left, y up).
struct PointerInput {
    PointerAction action = PointerAction::Press;
    Vec2 position{0};
};

// What a source reports for one frame.
struct InputFrame {
    // The device's own stick or keys, each axis in [-1, 1]; nothing leaves it as it was.
    std::optional<Vec2> stick;
    std::vector<PointerInput> pointer; // in the order they happened
    int backPresses = 0;
};

class IInputSource {
public:
    virtual ~IInputSource() = default;
    virtual void Poll(InputFrame& frame) = 0;
};

} // namespace engine
