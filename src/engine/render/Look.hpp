#pragma once
// How an object is drawn by the window front end: one simple shape with a
// colour, sized in the object's own space and lit with flat shading. An object
// may carry several looks (a farm's soil and its fence). Headless runs keep the
// component as data only; nothing here draws.
//
//   { "type": "Look", "shape": "Box", "color": [0.4, 0.8, 0.3], "size": [2, 0.2, 2],
//     "offset": [0, 0.1, 0] }
//
// Shapes are unit sized: a box of size 1 is one unit on each side, a sphere of
// size 1 has diameter 1, a cylinder, capsule or cone of size [d, h, d] stands
// h high with diameter d, and a plane lies flat on the ground (size [x, 1, z]).
// `offset` moves the shape's centre in the object's space; `shadow` draws a
// soft blob on the ground under it.
#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "engine/text/EnumNames.hpp"

namespace engine {

enum class LookShape { Box = 0, Cylinder = 1, Sphere = 2, Capsule = 3, Plane = 4, Cone = 5 };
ENGINE_ENUM_NAMES(LookShape, Box, Cylinder, Sphere, Capsule, Plane, Cone)

class Look final : public Component {
public:
    LookShape Shape() const { return _shape; }
    void SetShape(LookShape shape) { _shape = shape; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    const Vec3& Size() const { return _size; }
    void SetSize(const Vec3& size) { _size = size; }
    const Vec3& Offset() const { return _offset; }
    void SetOffset(const Vec3& offset) { _offset = offset; }
    bool Shadow() const { return _shadow; }
    void SetShadow(bool shadow) { _shadow = shadow; }

    template <class F> static void Describe(F& f) {
        f.Field("shape", &Look::_shape)
            .Field("color", &Look::_color)
            .Field("size", &Look::_size)
            .Field("offset", &Look::_offset)
            .Field("shadow", &Look::_shadow);
    }

private:
    LookShape _shape = LookShape::Box;
    Color _color = Color::White();
    Vec3 _size{1, 1, 1};
    Vec3 _offset{0, 0, 0};
    bool _shadow = false;
};

} // namespace engine
