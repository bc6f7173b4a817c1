#pragma once
// Colour constants and constructors of the library.
#include <string_view>

#include "engine/math/Math.hpp"

namespace game {

class ColorValue {
public:
    static constexpr engine::Color DISABLE_TEXT_COLOR{0.875f, 0.25f, 0.21875f, 1};
    static constexpr engine::Color ENABLE_TEXT_COLOR{1, 1, 1, 1};
    // An HTML colour text (see UtilCode::HexCodeToColor).
    static engine::Color GetColor(std::string_view hex);
    // Components out of 256.
    static engine::Color GetColor(float r, float g, float b) {
        return {r / 256.0f, g / 256.0f, b / 256.0f, 1};
    }
    static engine::Color GetColor(float r, float g, float b, float a) {
        return {r / 256.0f, g / 256.0f, b / 256.0f, a / 256.0f};
    }
};

} // namespace game
