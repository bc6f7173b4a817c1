#pragma once
// A sprite: a named picture that images draw. Ours are drawn from simple
// shapes in a colour, optionally with a short label on top, or from a region
// of a texture. Sprites come from sprite atlases (SpriteAtlas.hpp) and are
// shared, so a SpritePtr stays valid however long it is kept.
#include <memory>
#include <string>

#include "engine/core/Rect.hpp"
#include "engine/core/Registry.hpp"
#include "engine/math/Math.hpp"
#include "engine/text/EnumNames.hpp"

namespace engine {

enum class SpriteShape : int {
    Rect = 0,
    RoundedRect = 1,
    Circle = 2,
    Ring = 3,
    Triangle = 4,
    Diamond = 5,
    Star = 6
};
ENGINE_ENUM_NAMES(SpriteShape, Rect, RoundedRect, Circle, Ring, Triangle, Diamond, Star)

struct Sprite {
    std::string name;
    std::string atlas;            // the atlas it belongs to (set when the atlas is read)
    Color color = Color::White(); // multiplied with the drawing image's colour
    SpriteShape shape = SpriteShape::Rect;
    std::string label;   // a short text drawn centred on the shape, may be empty
    std::string texture; // when set, drawn from this texture's region instead
    Rect textureRect;    // the region, in texture pixels
    Vec2 size{100, 100}; // native size in pixels
    Vec4 border{0};      // nine-slice borders: left, bottom, right, top (pixels)

    bool HasTexture() const { return !texture.empty(); }

    template <class F> static void Describe(F& f) {
        f.Field("name", &Sprite::name)
            .Field("color", &Sprite::color)
            .Field("shape", &Sprite::shape)
            .Field("label", &Sprite::label)
            .Field("texture", &Sprite::texture)
            .Field("rect", &Sprite::textureRect)
            .Field("size", &Sprite::size)
            .Field("border", &Sprite::border);
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace engine
