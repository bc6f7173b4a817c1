/*
 * Computes a graphic's final colour, faded by the canvas groups above it, and its screen rectangle
 * from the layout frame.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

Color Graphic::DrawColor() const {
    const float group = CanvasGroup::GroupAlpha(GetObject());
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a * group};
}

Rect Graphic::ScreenRect() const {
    return FrameOf(*GetObject()).ScreenRect();
}

} // namespace engine
